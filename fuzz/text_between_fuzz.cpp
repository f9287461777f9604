// TextBetween: the result stands right after the first start marker and runs up
// to the first end marker after it; it is empty exactly when a marker is missing
// there. ExtractTranslation is TextBetween with the reply's two markers.
#include "fuzz/fuzz_input.h"
#include "translate/result.h"

namespace {

constexpr char kQuotePlaceholder[] = "#\xD2\xFD\xBA\xC5";  // "#引号" in GBK

Text WithQuotes(const Text& marker) { return ReplaceSubtext(marker, kQuotePlaceholder, "\""); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool caseSensitive = input.Flag();
  const int32_t startPosition = input.Position();
  const Text text = input.NextText();
  const Text startMarker = input.NextText();
  const Text endMarker = input.NextText();

  const Text between = TextBetween(text, startMarker, endMarker, startPosition, caseSensitive);
  const Text start = WithQuotes(startMarker);
  const Text end = WithQuotes(endMarker);
  const int32_t at = FindText(text, start, startPosition, !caseSensitive);
  // What follows the first start marker; its end marker search starts at its first byte.
  const Text rest = at > 0 ? TextRight(text, TextLength(text) - (at - 1) - TextLength(start)) : Text();
  const bool endFollows = at > 0 && !end.Empty() && FindText(rest, end, 1, !caseSensitive) > 0;

  if (!endFollows) {
    FUZZ_CHECK(between.Empty());
  } else {
    FUZZ_CHECK(TextMid(text, at + TextLength(start), TextLength(between)) == between);
    FUZZ_CHECK(FindText(rest, end, 1, !caseSensitive) == TextLength(between) + 1);
    FUZZ_CHECK(FindText(between, end, 1, !caseSensitive) == -1);
  }

  const Text translation = ExtractTranslation(text);
  FUZZ_CHECK(translation == TextBetween(text, "\"dst\":\"", "\"}]}"));
  const Text quote = kQuotePlaceholder;
  FUZZ_CHECK(translation == TextBetween(text, JoinText(quote, "dst", quote, ":", quote), JoinText(quote, "}]}")));
  return 0;
}
