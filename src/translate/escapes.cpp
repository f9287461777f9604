#include "translate/escapes.h"

#include "translate/code_page.h"
#include "translate/script_string.h"

namespace {

constexpr char kLineBreakPlaceholder[] = "{$}";
// U+2019 RIGHT SINGLE QUOTATION MARK in GBK: stands in for an apostrophe, which
// would end the literal.
constexpr char kApostropheSubstitute[] = "\xA1\xAF";

// What the literal can hold: CR LF pairs and apostrophes swapped out, "\u" made
// into the "%u" that unescape() reads.
Text PrepareForLiteral(const Text& text) {
  Text prepared = ReplaceSubtext(text, "\r\n", kLineBreakPlaceholder);
  if (CharCodeAt(prepared, 1) == '\r') prepared = TextRight(prepared, TextLength(prepared) - 1);
  prepared = ReplaceSubtext(prepared, "\\u", "%u");
  return ReplaceSubtext(prepared, "'", kApostropheSubstitute);
}

}  // namespace

Text DecodeEscapes(const Text& text) {
  Text prepared = PrepareForLiteral(text);
  std::optional<std::u16string> literal = EvaluateQuotedLiteral(AnsiToWide(prepared.View()));
  if (!literal) return Text();
  Text decoded(WideToAnsi(Unescape(*literal)));
  decoded = ReplaceSubtext(decoded, kApostropheSubstitute, "'");
  return ReplaceSubtext(decoded, kLineBreakPlaceholder, "\r\n");
}
