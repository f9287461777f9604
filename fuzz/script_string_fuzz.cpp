// The UTF-16 stage of escape decoding: pure, never longer than its input, plain
// strings pass through, and each function undoes the matching escaping.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "translate/script_string.h"

namespace {

std::u16string UnitsOf(std::string_view bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return units;
}

std::string Hex(unsigned value, int digits) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "%0*X", digits, value);
  return hex;
}

void AppendAscii(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

// Every unit as "%uXXXX", or as "%XX" below 256 when short.
std::u16string PercentEscape(std::u16string_view units, bool shortForm) {
  std::u16string escaped;
  for (const char16_t unit : units) AppendAscii(escaped, shortForm && unit < 256 ? "%" + Hex(unit, 2) : "%u" + Hex(unit, 4));
  return escaped;
}

// A literal body whose value is the units: backslash, apostrophe, CR and LF
// escaped, and with hexEscapes every other unit as "\xXX" or "\uXXXX" too.
std::u16string QuoteAsLiteralBody(std::u16string_view units, bool hexEscapes) {
  std::u16string body;
  for (const char16_t unit : units) {
    if (unit == u'\\' || unit == u'\'') {
      body += u'\\';
      body += unit;
    } else if (unit == u'\r') {
      body += u"\\r";
    } else if (unit == u'\n') {
      body += u"\\n";
    } else if (hexEscapes) {
      AppendAscii(body, unit < 256 ? "\\x" + Hex(unit, 2) : "\\u" + Hex(unit, 4));
    } else {
      body += unit;
    }
  }
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool variant = input.Flag();
  const std::u16string units = UnitsOf(input.Rest());

  const std::u16string unescaped = Unescape(units);
  FUZZ_CHECK(Unescape(units) == unescaped);
  FUZZ_CHECK(unescaped.size() <= units.size());
  if (units.find(u'%') == std::u16string::npos) FUZZ_CHECK(unescaped == units);
  FUZZ_CHECK(Unescape(PercentEscape(units, variant)) == units);

  const std::optional<std::u16string> value = EvaluateQuotedLiteral(units);
  FUZZ_CHECK(EvaluateQuotedLiteral(units) == value);
  if (value) FUZZ_CHECK(value->size() <= units.size());
  // A line terminator cannot stand in a literal, escaped or not.
  if (units.find_first_of(u"\r\n") != std::u16string::npos) FUZZ_CHECK(!value);
  if (units.find_first_of(u"\\'\r\n") == std::u16string::npos) FUZZ_CHECK(value == units);
  FUZZ_CHECK(EvaluateQuotedLiteral(QuoteAsLiteralBody(units, variant)) == units);
  return 0;
}
