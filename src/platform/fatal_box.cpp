#include <windows.h>

#include <cstring>
#include <string>

#include "platform/fatal.h"

void FailFatally(std::string_view message) {
  // Running out of memory ends here too: a message that fits needs no heap.
  char small[512];
  std::string large;
  const char* text = small;
  if (message.size() < sizeof small) {
    std::memcpy(small, message.data(), message.size());
    small[message.size()] = '\0';
  } else {
    large.assign(message);
    text = large.c_str();
  }
  MessageBoxA(nullptr, text, "fanyi", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}
