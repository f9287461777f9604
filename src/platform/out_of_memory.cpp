#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/fatal.h"

void FailOutOfMemory(size_t bytes) {
  // Written into a fixed buffer: there is no memory to build a string in.
  constexpr std::string_view kLead = "out of memory: ", kTail = " bytes could not be had";
  char message[kLead.size() + 20 + kTail.size()];
  char* out = std::copy(kLead.begin(), kLead.end(), message);
  out = std::to_chars(out, out + 20, bytes).ptr;
  out = std::copy(kTail.begin(), kTail.end(), out);
  FailFatally(std::string_view(message, static_cast<size_t>(out - message)));
}
