#include <windows.h>

#include "console_stop.h"

namespace {

std::function<void()> stopRequest;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  stopRequest();
  // The program's own exit ends this thread; a return would end the process first,
  // with the requests in flight.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

ConsoleStop::ConsoleStop(std::function<void()> stop) {
  stopRequest = std::move(stop);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

ConsoleStop::~ConsoleStop() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }
