// TextToNumber and the truncation of computed numbers: the text, its full-width
// forms and special pairs narrowed to ASCII, reads as strtod reads the longest
// decimal prefix (a "D" or "d" exponent standing for "e"); full-width forms read as
// their ASCII forms, and every double truncates into the documented range.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/fuzz_input.h"

namespace {

// The text up to its first character that cannot belong to a number, with the
// full-width forms (A3 A1-FE), the ideographic space (A1 A1), A1 AB ("~") and
// A1 EE, A1 EF ("*") narrowed to ASCII. Any other character of a byte 0x80 or
// above stays as it is and so ends the number; so do "~", "*" and the ASCII
// letters other than the exponent's, which keeps strtod away from "0x", "inf" and
// "nan". A "D" or "d" becomes "e", which strtod reads as the same exponent and
// nowhere else.
std::string NumberCandidate(std::string_view text) {
  constexpr std::string_view kNumberBytes = "0123456789+-.eEdD \t\n\v\f\r";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (i + 1 == text.size()) break;
      const auto lead = static_cast<unsigned char>(c);
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
        c = static_cast<char>(trail - 0x80);
      else if (lead == 0xA1 && trail == 0xA1)
        c = ' ';
      else if (lead == 0xA1 && trail == 0xAB)
        c = '~';
      else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
        c = '*';
      else
        break;
      ++i;
    }
    if (kNumberBytes.find(c) == std::string_view::npos) break;
    out += c == 'D' || c == 'd' ? 'e' : c;
  }
  return out;
}

// ASCII text with its printable characters in their full-width GBK forms (A3 A1-FE)
// and the space as the ideographic space (A1 A1).
std::string Widen(std::string_view text) {
  std::string wide;
  for (const char c : text) {
    if (c == ' ') {
      wide += "\xA1\xA1";
    } else if (c > ' ' && c < 0x7F) {
      wide += '\xA3';
      wide += static_cast<char>(c + 0x80);
    } else {
      wide += c;
    }
  }
  return wide;
}

bool SameDouble(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

void CheckTruncation(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  const int64_t expected = std::isnan(value) || value >= kTwoTo63 || value < -kTwoTo63
                               ? std::numeric_limits<int64_t>::min()
                               : static_cast<int64_t>(std::trunc(value));
  FUZZ_CHECK(TruncateToInt64(value) == expected);
  FUZZ_CHECK(TruncateToInt32(value) == static_cast<int32_t>(static_cast<uint32_t>(expected)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const Text text = input.NextText();

  const double value = TextToNumber(text);
  FUZZ_CHECK(!std::isnan(value));
  const std::string candidate = NumberCandidate(text.View());
  FUZZ_CHECK(SameDouble(value, std::strtod(candidate.c_str(), nullptr)));
  FUZZ_CHECK(SameDouble(TextToNumber(Text(Widen(candidate))), value));
  CheckTruncation(value);

  // Any bit pattern, NaNs and infinities included, for the truncation alone.
  if (input.Rest().size() >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, input.Rest().data(), sizeof raw);
    CheckTruncation(raw);
  }
  return 0;
}
