#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "text/text.h"

namespace {

// Full-width forms (GBK lead byte 0xA3) and a few symbols become their ASCII forms,
// so "１２" reads as 12.
std::string NarrowFullWidth(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80 || i + 1 >= bytes.size()) {
      out += bytes[i];
      continue;
    }
    const uint8_t trail = static_cast<uint8_t>(bytes[++i]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(trail - 0x80);
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else if (lead == 0xA1 && trail == 0xAB) {
      out += '~';
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';
    } else {
      out += static_cast<char>(lead);
      out += static_cast<char>(trail);
    }
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// The longest prefix [+-]digits[.digits][(E|e|D|d)[+-]digits], in the form
// strtod reads (exponent letter e, no leading "+"); empty when there is none.
std::string NumberPrefix(std::string_view s) {
  size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') number += '-';
    ++i;
  }
  const size_t intEnd = SkipDigits(s, i);
  size_t end = intEnd;
  size_t digits = intEnd - i;
  if (end < s.size() && s[end] == '.') {
    const size_t fracEnd = SkipDigits(s, end + 1);
    digits += fracEnd - end - 1;
    end = fracEnd;
  }
  if (digits == 0) return {};
  number.append(s.substr(i, end - i));
  if (end < s.size() && (s[end] == 'E' || s[end] == 'e' || s[end] == 'D' || s[end] == 'd')) {
    size_t j = end + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    const size_t expEnd = SkipDigits(s, j);
    if (expEnd > j) number.append(exponent).append(s.substr(j, expEnd - j));
  }
  return number;
}

}  // namespace

double TextToNumber(const Text& text) {
  const std::string narrowed = NarrowFullWidth(text.View());
  std::string_view s = narrowed;
  const size_t first = s.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return 0;
  const std::string number = NumberPrefix(s.substr(first));
  if (number.empty()) return 0;
  // Correctly rounded; beyond the double range, infinity or zero with the right sign.
  // (The prefix holds no hexadecimal, infinity or NaN forms that strtod would also take.)
  return std::strtod(number.c_str(), nullptr);
}

int64_t TruncateToInt64(double value) {
  // 2^63 as a double; anything at or beyond it (or NaN) has no 64-bit form.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

int32_t TruncateToInt32(double value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(value))));
}
