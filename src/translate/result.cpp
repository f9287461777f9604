#include "translate/result.h"

namespace {

// "#引号" in GBK.
constexpr char kQuotePlaceholder[] = "#\xD2\xFD\xBA\xC5";

Text WithQuotes(const Text& marker) { return ReplaceSubtext(marker, kQuotePlaceholder, "\""); }

}  // namespace

Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker, int32_t startPosition,
                 bool caseSensitive) {
  Text start = WithQuotes(startMarker);
  Text end = WithQuotes(endMarker);
  int32_t p = FindText(text, start, startPosition, !caseSensitive);
  if (p < 0) return Text();
  Text rest = TextRight(text, TextLength(text) - (p - 1) - TextLength(start));
  // The start position locates the start marker only; the end marker is looked
  // for from the first byte after it.
  int32_t q = FindText(rest, end, 1, !caseSensitive);
  if (q < 0) return Text();
  return TextLeft(rest, q - 1);
}

Text ExtractTranslation(const Text& reply) { return TextBetween(reply, "\"dst\":\"", "\"}]}"); }
