// ReplaceSubtext and ReplaceAt against straightforward reference versions.
#include <algorithm>
#include <string>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"

namespace {

// Left to right by characters, no overlap, the replacement never searched again;
// a cut lead byte reached without a match is left out.
std::string ReferenceReplaceSubtext(std::string_view text, std::string_view find, std::string_view replacement) {
  if (text.empty() || find.empty()) return std::string(text);
  std::string out;
  size_t p = 0;
  while (p + find.size() <= text.size()) {
    if (text.substr(p, find.size()) == find) {
      out += replacement;
      p += find.size();
    } else if (!IsHighByte(text[p])) {
      out += text[p++];
    } else if (p + 1 < text.size()) {
      out += text.substr(p, 2);
      p += 2;
    } else {
      return out;  // the cut lead byte
    }
  }
  out += text.substr(p);
  return out;
}

// The first position - 1 bytes (clamped) kept, then n bytes (clamped) swapped for
// the replacement.
std::string ReferenceReplaceAt(std::string_view text, int32_t position, int32_t n, std::string_view replacement) {
  const int64_t size = static_cast<int64_t>(text.size());
  const int64_t p = std::clamp<int64_t>(int64_t{position} - 1, 0, size);
  const int64_t k = std::clamp<int64_t>(n, 0, size - p);
  return std::string(text.substr(0, p)) + std::string(replacement) + std::string(text.substr(p + k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t position = input.Position();
  const int32_t count = input.Position();
  const Text text = input.NextText();
  const Text find = input.NextText();
  const Text replacement = input.NextText();

  const Text replaced = ReplaceSubtext(text, find, replacement);
  FUZZ_CHECK(replaced.View() == ReferenceReplaceSubtext(text.View(), find.View(), replacement.View()));
  FUZZ_CHECK(ReplaceSubtext(text, Text(), replacement) == text);
  // Where find does not occur at a character, nothing changes but a cut lead byte
  // at the end (dropped when find is one byte long).
  const bool endsInHighByte = !text.Empty() && IsHighByte(text.View().back());
  if (FindText(text, find) == -1 && !(TextLength(find) == 1 && endsInHighByte)) FUZZ_CHECK(replaced == text);

  const Text cut = ReplaceAt(text, position, count, replacement);
  FUZZ_CHECK(cut.View() == ReferenceReplaceAt(text.View(), position, count, replacement.View()));
  FUZZ_CHECK(ReplaceAt(text, position, count) == ReplaceAt(text, position, count, Text()));
  return 0;
}
