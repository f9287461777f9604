#include "translate/escapes.h"

#include "translate/code_page.h"
#include "translate/script_string.h"

namespace {

constexpr char kLineBreakPlaceholder[] = "{$}";
// U+2019 RIGHT SINGLE QUOTATION MARK in GBK: stands in for an apostrophe, which
// would end the literal.
constexpr char kApostropheSubstitute[] = "\xA1\xAF";

// What the literal can hold: CR LF pairs and apostrophes swapped out, "\u" made
// into the "%u" that unescape() reads. The swaps walk the code page's own
// characters: a 0x80 (the euro sign) is a character of its own and must not
// hide the apostrophe or line break after it.
Text PrepareForLiteral(const Text& text) {
  Text prepared = ReplaceCodePageSubtext(text, "\r\n", kLineBreakPlaceholder);
  if (CharCodeAt(prepared, 1) == '\r') prepared = TextRight(prepared, TextLength(prepared) - 1);
  prepared = ReplaceCodePageSubtext(prepared, "\\u", "%u");
  return ReplaceCodePageSubtext(prepared, "'", kApostropheSubstitute);
}

}  // namespace

Text DecodeEscapes(const Text& text) {
  Text prepared = PrepareForLiteral(text);
  std::optional<std::u16string> literal = EvaluateQuotedLiteral(AnsiToWide(prepared.View()));
  if (!literal) return Text();
  Text decoded(WideToAnsi(Unescape(*literal)));
  decoded = ReplaceCodePageSubtext(decoded, kApostropheSubstitute, "'");
  return ReplaceCodePageSubtext(decoded, kLineBreakPlaceholder, "\r\n");
}
