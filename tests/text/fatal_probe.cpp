// Ends in one of the fatal stops, for the test that reads the error box:
//   fatal_probe byte-at-below | byte-at-beyond | out-of-memory
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "text/text.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc == 2 ? argv[1] : "";
  const ByteSet bytes{0x41, 0x42};
  if (mode == "byte-at-below") return ByteAt(bytes, 0);
  if (mode == "byte-at-beyond") return ByteAt(bytes, BytesLength(bytes) + 1);
  if (mode == "out-of-memory") {
    // Far more than any machine has; every allocation of the program goes the same way.
    volatile size_t half = SIZE_MAX / 2 + 1;  // read at run time, beyond the compiler's checks
    std::printf("%p\n", ::operator new(half));
    return 0;
  }
  std::fprintf(stderr, "usage: fatal_probe byte-at-below | byte-at-beyond | out-of-memory\n");
  return 2;
}
