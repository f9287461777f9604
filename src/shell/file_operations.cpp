#include "shell/file_operations.h"

#include <windows.h>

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

// Beside the target, so the final move stays within one directory and volume;
// the process id keeps two starts at once apart.
Text TemporaryPathFor(const Text& path) {
  return JoinText(path, ".", HexText(static_cast<int32_t>(GetCurrentProcessId())), ".tmp");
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
  const Text temporary = TemporaryPathFor(path);
  HANDLE file = CreateFileA(temporary.CString(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  for (std::string_view piece : pieces) {
    if (!(written = WriteAll(file, piece))) break;
  }
  const bool closed = CloseHandle(file);
  if (written && closed && MoveFileExA(temporary.CString(), path.CString(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(temporary.CString());
  return false;
}

bool SetFileAttributeBits(const Text& path, int32_t bits) {
  return SetFileAttributesA(path.CString(), static_cast<DWORD>(bits) & kAttributeMask);
}
