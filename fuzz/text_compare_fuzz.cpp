// CompareText: a total order that agrees with comparing character codes, 0 exactly
// for equal texts (ignoring the case of single-byte letters when asked), and the
// case functions touch only ASCII letters outside double-byte characters.
#include <algorithm>
#include <vector>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"

namespace {

// The character codes CompareText compares: a lead byte of the code page
// (0x81-0xFE) with the byte after it makes lead * 256 + trail; any other byte is
// a character of its own, upper-cased unless caseSensitive.
std::vector<uint32_t> CharacterCodes(std::string_view text, bool caseSensitive) {
  std::vector<uint32_t> codes;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) {
      codes.push_back(byte * 256u + static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      codes.push_back(static_cast<unsigned char>(caseSensitive ? text[i] : AsciiUpper(text[i])));
      i += 1;
    }
  }
  return codes;
}

int32_t ReferenceCompare(const Text& a, const Text& b, bool caseSensitive) {
  const std::vector<uint32_t> x = CharacterCodes(a.View(), caseSensitive);
  const std::vector<uint32_t> y = CharacterCodes(b.View(), caseSensitive);
  if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())) return -1;
  if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end())) return 1;
  return 0;
}

// Only the bytes `first`-`last` outside double-byte characters may change, each
// moved by `shift` (a letter to its other case).
void CheckCaseChange(const Text& original, const Text& changed, char first, char last, int shift) {
  const std::string_view a = original.View();
  const std::string_view b = changed.View();
  FUZZ_CHECK(a.size() == b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsHighByte(a[i])) {
      FUZZ_CHECK(a.substr(i, 2) == b.substr(i, 2));
      ++i;
    } else {
      const bool letter = a[i] >= first && a[i] <= last;
      FUZZ_CHECK(b[i] == (letter ? a[i] + shift : a[i]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool caseSensitive = input.Flag();
  const Text a = input.NextText();
  const Text b = input.NextText();
  const Text c = input.NextText();

  const int32_t ab = CompareText(a, b, caseSensitive);
  FUZZ_CHECK(ab == ReferenceCompare(a, b, caseSensitive));
  FUZZ_CHECK(CompareText(b, a, caseSensitive) == -ab);
  FUZZ_CHECK(CompareText(a, a, caseSensitive) == 0);
  FUZZ_CHECK((CompareText(a, b, true) == 0) == (a == b));
  // Transitive, so sorting with it is sound.
  const int32_t bc = CompareText(b, c, caseSensitive);
  if (ab <= 0 && bc <= 0) FUZZ_CHECK(CompareText(a, c, caseSensitive) <= 0);
  if (ab >= 0 && bc >= 0) FUZZ_CHECK(CompareText(a, c, caseSensitive) >= 0);

  const Text upper = ToUpper(a);
  const Text lower = ToLower(a);
  CheckCaseChange(a, upper, 'a', 'z', 'A' - 'a');
  CheckCaseChange(a, lower, 'A', 'Z', 'a' - 'A');
  // The case functions group characters by the high bit, CompareText by the code
  // page's lead bytes (0x81-0xFE); without 0x80 and 0xFF the two groupings agree.
  if (a.View().find_first_of("\x80\xFF") == std::string_view::npos) FUZZ_CHECK(CompareText(upper, lower, false) == 0);
  FUZZ_CHECK(ToLower(upper) == lower && ToUpper(lower) == upper);
  return 0;
}
