#include "shell/file_operations.h"

#include <windows.h>

#include "shell/run_directory.h"

namespace {

constexpr DWORD kAttributeMask = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE;

// WriteFile may take fewer bytes than asked (a file-size limit, a full disk);
// the rest is tried again until the system refuses.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(bytes.size());
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The path up to and including its last backslash: "C:\Tools\" for "C:\Tools\x",
// "\" for "\x" (the drive's root), empty for a bare name.
std::string_view FolderOf(std::string_view path) {
  const std::string_view directory = DirectoryOfPath(path);
  const bool backslash = directory.size() < path.size() && path[directory.size()] == '\\';
  return path.substr(0, backslash ? directory.size() + 1 : 0);
}

// How many names a write tries before it gives up: a folder would need that many
// files of such names, all in a row.
constexpr uint32_t kTemporaryNames = 256;

// A new file beside the target, open for writing, so that the final move stays
// within one directory and volume (a bare name's folder is the current one). Its
// name "~<hex>.tmp" counts up from the process id to the first that no entry has,
// which CREATE_NEW makes sure of, so no file that was there before is ever
// touched. The name is no longer than the engine's own, so a path that leaves room
// for the engine leaves room for it, however long the folder (the system's
// temporary-name function stops at MAX_PATH). INVALID_HANDLE_VALUE on failure.
HANDLE CreateTemporaryFileBeside(const Text& path, Text& temporary) {
  const std::string_view folder = FolderOf(path.View());
  const uint32_t first = GetCurrentProcessId();
  for (uint32_t n = 0; n < kTemporaryNames; ++n) {
    temporary = JoinText(folder, "~", HexText(static_cast<int32_t>(first + n)), ".tmp");
    HANDLE file = CreateFileA(temporary.CString(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool FileExists(const Text& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.CString(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool WriteBytePiecesToFile(const Text& path, std::initializer_list<std::string_view> pieces) {
  if (path.Empty()) return false;
  Text temporary;
  HANDLE file = CreateTemporaryFileBeside(path, temporary);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  for (std::string_view piece : pieces) {
    if (!(written = WriteAll(file, piece))) break;
  }
  // On the disk before it takes the target's name, so that a power cut cannot
  // leave an empty file where the engine should be.
  written = written && FlushFileBuffers(file);
  const bool closed = CloseHandle(file);
  if (written && closed &&
      MoveFileExA(temporary.CString(), path.CString(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileA(temporary.CString());
  return false;
}

bool SetFileAttributeBits(const Text& path, int32_t bits) {
  return SetFileAttributesA(path.CString(), static_cast<DWORD>(bits) & kAttributeMask);
}
