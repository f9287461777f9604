#include <cstdio>

#include "platform/fatal.h"

void FailOutOfMemory(size_t bytes) {
  char message[64];
  std::snprintf(message, sizeof message, "out of memory: %zu bytes could not be had", bytes);
  FailFatally(message);
}
