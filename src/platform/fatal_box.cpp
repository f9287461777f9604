#include <windows.h>

#include <string>

#include "text/fatal.h"

void FailFatally(std::string_view message) {
  std::string terminated(message);
  MessageBoxA(nullptr, terminated.c_str(), "fanyi", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}
