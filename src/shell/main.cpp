// fanyi: start-up, the message loop, shutdown.
#include <windows.h>
#include <ole2.h>

#include "platform/bound_function.h"
#include "platform/pending_events.h"
#include "shell/main_window.h"
#include "shell/run_directory.h"

namespace {

// Runs until the quit request and returns its exit code. The event pump of the web
// request routine handles messages through the same path, so the keyboard works
// alike while a reply is awaited.
int RunMessageLoop(MainWindow& mainWindow) {
  SetMessagePreTranslator([&mainWindow](MSG& message) { return mainWindow.PreTranslateKey(message); });
  MSG message = {};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) HandleMessage(message);
  SetMessagePreTranslator(nullptr);  // the window object ends with the loop
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Whatever uses COM on this thread finds it initialised; it stays so until shutdown.
  OleInitialize(nullptr);
  EnterRunDirectory(TakeRunDirectory());

  int exitCode;
  {
    MainWindow mainWindow(instance);
    exitCode = RunMessageLoop(mainWindow);
  }

  ReleaseBoundLibraries();
  OleUninitialize();
  return exitCode;
}
