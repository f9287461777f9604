// TextToNumber and the truncation of computed numbers: plain ASCII decimals read
// as strtod reads them, full-width forms read as their ASCII forms, and every
// double truncates into the documented range.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/fuzz_input.h"

namespace {

// ASCII text in which strtod can only read the decimal forms TextToNumber reads:
// no hexadecimal ("0x"), no "inf"/"nan", no "d"/"D" exponent (which strtod lacks).
bool IsPlainDecimalText(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || std::string_view("xXiInNdD").find(c) != std::string_view::npos)
      return false;
  }
  return true;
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
  if (IsPlainDecimalText(text.View())) {
    FUZZ_CHECK(SameDouble(value, std::strtod(text.CString(), nullptr)));
    FUZZ_CHECK(SameDouble(TextToNumber(Text(Widen(text.View()))), value));
  }
  CheckTruncation(value);

  // Any bit pattern, NaNs and infinities included, for the truncation alone.
  if (input.Rest().size() >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, input.Rest().data(), sizeof raw);
    CheckTruncation(raw);
  }
  return 0;
}
