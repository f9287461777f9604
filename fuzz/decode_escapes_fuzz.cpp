// DecodeEscapes: the same bytes as the decoding done step by step, one swap after
// another over the whole text and each conversion on the whole text; never longer
// than its (well-formed) input, plain text passes through, "\uXXXX" spellings of a
// text decode back to it, and the result ends at the first U+0000.
#include <cstdio>
#include <string>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"
#include "translate/code_page.h"
#include "translate/escapes.h"
#include "translate/script_string.h"

namespace {

// Well-formed text in which nothing is an escape: no backslash or percent sign
// as a character, CR and LF only as CR LF pairs, neither placeholder ("{$}", "’").
// The decoding must hand such text back unchanged, apostrophes included.
bool HasNothingToDecode(std::string_view text) {
  if (!IsWellFormedAnsi(text) || text.find("{$}") != std::string_view::npos ||
      text.find("\xA1\xAF") != std::string_view::npos)
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE) {
      ++i;  // a trail byte is no escape, whatever its value
    } else if (c == '\\' || c == '%' || (c == '\r' && text.substr(i, 2) != "\r\n") ||
               (c == '\n' && (i == 0 || text[i - 1] != '\r'))) {
      return false;
    }
  }
  return true;
}

// Every UTF-16 unit of the text as a "\uXXXX" escape, as the service writes them.
std::string EscapeEveryUnit(const Text& text, bool upperHex) {
  std::string escaped;
  for (const char16_t unit : AnsiToWide(text.View())) {
    char escape[7];
    std::snprintf(escape, sizeof escape, upperHex ? "\\u%04X" : "\\u%04x", static_cast<unsigned>(unit));
    escaped += escape;
  }
  return escaped;
}

// The text after a trip through the code page, with the two characters that the
// decoding hands back differently: "’" as an apostrophe, "{$}" as CR LF.
Text AsDecoded(const Text& text) {
  const Text converted(WideToAnsi(AnsiToWide(text.View())));
  return ReplaceCodePageSubtext(ReplaceCodePageSubtext(converted, "\xA1\xAF", "'"), "{$}", "\r\n");
}

// The decoding as its steps read: four swaps, the literal and unescape(), two
// swaps back.
Text DecodeStepByStep(const Text& text) {
  Text prepared = ReplaceCodePageSubtext(text, "\r\n", "{$}");
  if (CharCodeAt(prepared, 1) == '\r') prepared = TextRight(prepared, TextLength(prepared) - 1);
  prepared = ReplaceCodePageSubtext(prepared, "\\u", "%u");
  prepared = ReplaceCodePageSubtext(prepared, "'", "\xA1\xAF");
  std::optional<std::u16string> literal = EvaluateQuotedLiteral(AnsiToWide(prepared.View()));
  if (!literal) return Text();
  const Text decoded(WideToAnsi(Unescape(std::move(*literal))));
  return ReplaceCodePageSubtext(ReplaceCodePageSubtext(decoded, "\xA1\xAF", "'"), "{$}", "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool upperHex = input.Flag();
  const Text text = input.NextText();

  const Text decoded = DecodeEscapes(text);
  FUZZ_CHECK(decoded == DecodeStepByStep(text));
  FUZZ_CHECK(decoded.View().find('\0') == std::string_view::npos);
  if (IsWellFormedAnsi(text.View())) FUZZ_CHECK(TextLength(decoded) <= TextLength(text));
  FUZZ_CHECK(DecodeEscapes(text) == decoded);
  if (HasNothingToDecode(text.View())) FUZZ_CHECK(decoded == text);

  FUZZ_CHECK(DecodeEscapes(Text(EscapeEveryUnit(text, upperHex))) == AsDecoded(text));

  // An escaped U+0000 ends the result. The text must not end in a way that takes
  // the escape's "%" along: after a backslash or as the trail of a lead byte.
  const std::string_view bytes = text.View();
  if (bytes.empty() || (bytes.back() != '\\' && static_cast<unsigned char>(bytes.back()) < 0x80))
    FUZZ_CHECK(DecodeEscapes(JoinText(text, "%00x")) == decoded);
  return 0;
}
