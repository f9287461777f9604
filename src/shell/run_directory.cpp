#include "shell/run_directory.h"

#include <windows.h>

#include <string>

namespace {

Text takenRunDirectory;

// Beyond this the loader itself cannot go (32767 UTF-16 units, each at most two
// ANSI bytes); it bounds the growing loop below.
constexpr DWORD kLongestPath = 65536;

}  // namespace

Text ExecutablePath() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
    if (length == 0) return Text();
    // A path that reaches the buffer's end may have been cut, and some systems cut
    // before a double-byte character without saying so, a byte short of the end:
    // only a result with room to spare is known whole.
    if (length + 2 < size) return Text(std::string_view(buffer.data(), length));
    if (size >= kLongestPath) return Text();
    buffer.assign(size * 2, '\0');
  }
}

Text TakeRunDirectory() {
  const Text path = ExecutablePath();
  takenRunDirectory = Text(DirectoryOfPath(path.View()));
  return takenRunDirectory;
}

Text RunDirectory() { return takenRunDirectory; }

void EnterRunDirectory(const Text& runDirectory) {
  const std::string_view directory = runDirectory.View();
  const bool bareDrive = directory.size() == 2 && directory[1] == ':';
  SetCurrentDirectoryA((bareDrive ? JoinText(directory, "\\") : runDirectory).CString());
}
