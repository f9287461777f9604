// Turns one fuzz input into the arguments of a call, and the check that stops a
// run when a property fails. Leading bytes become flags and positions; then come
// texts separated by zero bytes: a Text never holds one, so the zero byte is free
// to be the separator and seed files stay readable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "text/text.h"

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, or 0 once the input is used up.
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return byte;
  }

  bool Flag() { return Byte() & 1; }

  // A position or count: the next byte as a signed 8-bit value, except that -128
  // and 127 stand for the ends of the 32-bit range, where clamping must hold.
  int32_t Position() {
    const auto value = static_cast<int8_t>(Byte());
    if (value == std::numeric_limits<int8_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value == std::numeric_limits<int8_t>::max()) return std::numeric_limits<int32_t>::max();
    return value;
  }

  // The bytes up to the next zero byte, which is consumed, or all that is left.
  Text NextText() {
    const size_t end = rest_.find('\0');
    const std::string_view piece = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return Text(piece);
  }

  // Raw bytes, zeros included: a length byte, then that many bytes (or fewer at the end).
  std::string_view NextBytes() {
    const std::string_view piece = rest_.substr(0, Byte());
    rest_.remove_prefix(piece.size());
    return piece;
  }

  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Aborts on a failed property so that libFuzzer keeps the input as a crash.
// Unlike assert() it stays on in optimised builds.
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)
