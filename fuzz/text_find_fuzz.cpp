// FindText: agrees with a plain character walk, lands inside its documented range
// on bytes that match, and ignoring case means folding every ASCII letter.
#include <algorithm>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const bool ignoreCase = input.Flag();
  const int32_t start = input.Position();
  const Text text = input.NextText();
  const Text sub = input.NextText();
  const int32_t length = TextLength(text);
  const int32_t subLength = TextLength(sub);

  const int32_t found = FindText(text, sub, start, ignoreCase);
  FUZZ_CHECK(found == ReferenceFind(text.View(), sub.View(), start, ignoreCase));
  if (found != -1 && subLength == 0) FUZZ_CHECK(found == 1);
  if (found != -1 && subLength > 0) {
    FUZZ_CHECK(found >= std::max(start, 1) && found <= length - subLength + 1);
    FUZZ_CHECK(SpanEquals(TextMid(text, found, subLength).View(), sub.View(), ignoreCase));
  }

  // Case is ignored in every compared byte, trail bytes too: the same as an exact
  // search in texts with all ASCII letters folded (folding keeps the high bytes,
  // so the character walk is unchanged).
  const Text foldedText(FoldAllBytes(text.View()));
  const Text foldedSub(FoldAllBytes(sub.View()));
  FUZZ_CHECK(FindText(text, sub, start, true) == FindText(foldedText, foldedSub, start, false));

  // An exact match is also a match when case is ignored, at the same place or earlier.
  const int32_t exact = FindText(text, sub, start, false);
  const int32_t anyCase = FindText(text, sub, start, true);
  if (exact != -1) FUZZ_CHECK(anyCase != -1 && anyCase <= exact);

  // A match at a character is a match of bytes, so the byte search (which tries
  // every byte and rejects an empty pattern) finds it at the same place or earlier.
  const int32_t byteFound = FindBytes(TextToBytes(text), TextToBytes(sub));
  if (exact != -1 && subLength > 0 && start <= 1) FUZZ_CHECK(byteFound != -1 && byteFound <= exact);
  return 0;
}
