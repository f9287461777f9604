/*
 * Writes the message to stderr, flushes it, and ends with _Exit(-1), which skips exit handlers.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fatal.h"

void FailFatally(std::string_view message) {
  std::fprintf(stderr, "fanyi: fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::_Exit(-1);
}
