// FindBytes and ReplaceSubbytes, whose values may hold zero bytes, against plain
// byte-by-byte references; and the conversions between bytes and text.
#include <string>

#include "fuzz/fuzz_input.h"

namespace {

int32_t ReferenceFindBytes(std::string_view bytes, std::string_view pattern) {
  if (pattern.empty()) return -1;
  const size_t at = bytes.find(pattern);
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at + 1);
}

// The first maxCount occurrences, left to right without overlap, replaced.
std::string ReferenceReplaceSubbytes(std::string_view bytes, std::string_view find, std::string_view replacement,
                                     int32_t maxCount) {
  if (bytes.empty() || find.empty()) return std::string(bytes);
  std::string out;
  size_t p = 0;
  for (int32_t replaced = 0; replaced < maxCount && p + find.size() <= bytes.size();) {
    if (bytes.substr(p, find.size()) == find) {
      out += replacement;
      p += find.size();
      ++replaced;
    } else {
      out += bytes[p++];
    }
  }
  out += bytes.substr(p);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t maxCount = input.Byte() % 4 + 1;
  const ByteSet bytes(input.NextBytes());
  const ByteSet pattern(input.NextBytes());
  const ByteSet replacement(input.NextBytes());

  FUZZ_CHECK(FindBytes(bytes, pattern) == ReferenceFindBytes(bytes.View(), pattern.View()));
  FUZZ_CHECK(ReplaceSubbytes(bytes, pattern, replacement, maxCount).View() ==
             ReferenceReplaceSubbytes(bytes.View(), pattern.View(), replacement.View(), maxCount));

  // A text is the bytes before the first zero, and goes back to exactly those.
  const Text text = BytesToText(bytes);
  FUZZ_CHECK(text.View() == bytes.View().substr(0, bytes.View().find('\0')));
  FUZZ_CHECK(TextToBytes(text).View() == text.View());
  return 0;
}
