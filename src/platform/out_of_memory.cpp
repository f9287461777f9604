#include <cstddef>
#include <string_view>

#include "platform/fatal.h"

void FailOutOfMemory(size_t bytes) {
  // Written by hand into a fixed buffer: there is no memory to build a string in.
  constexpr std::string_view kLead = "out of memory: ", kTail = " bytes could not be had";
  char message[kLead.size() + 20 + kTail.size()];
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + bytes % 10);
    bytes /= 10;
  } while (bytes != 0);
  size_t length = kLead.copy(message, kLead.size());
  while (count != 0) message[length++] = digits[--count];
  length += kTail.copy(message + length, kTail.size());
  FailFatally(std::string_view(message, length));
}
