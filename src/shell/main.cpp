// fanyi: start-up, the main window's life, shutdown.
#include <windows.h>
#include <ole2.h>

#include "shell/main_window.h"
#include "shell/message_loop.h"
#include "shell/run_directory.h"
#include "web/bound_function.h"

namespace {

// "C:" alone names the drive's current directory, not its root.
Text AsCurrentDirectory(const Text& runDirectory) {
  const std::string_view d = runDirectory.View();
  if (d.size() == 2 && d[1] == ':') return JoinText(d, "\\");
  return runDirectory;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Whatever uses COM on this thread finds it initialised; it stays so until shutdown.
  OleInitialize(nullptr);
  SetCurrentDirectoryA(AsCurrentDirectory(TakeRunDirectory()).CString());

  LoadMainWindow(instance);
  const int exitCode = RunMessageLoop();

  ReleaseBoundLibraries();
  OleUninitialize();
  return exitCode;
}
