// The file operations of the skin set-up, over the ANSI file API.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "text/text.h"

// True when a directory entry of that name exists: file or directory, hidden or
// not. Only existence is tested, never size, content or type.
bool FileExists(const Text& path);

// Writes the byte-sets one after the other as the whole content of path, created
// or replaced. The bytes go to a new temporary file beside it first (under a name
// no entry had, so no other file is ever touched), which is moved into place only
// when everything was written: a failed write (a full disk, a read-only
// directory) leaves path as it was and no temporary file behind.
// False for the empty path, and whenever anything failed.
template <class... ByteSets>
bool WriteBytesToFile(const Text& path, const ByteSet& first, const ByteSets&... rest);
bool WriteBytePiecesToFile(const Text& path, std::initializer_list<std::string_view> pieces);

// Sets the attributes to exactly `bits` masked by read-only (1), hidden (2),
// system (4) and archive (0x20); every other bit is dropped. True on success.
bool SetFileAttributeBits(const Text& path, int32_t bits);

template <class... ByteSets>
bool WriteBytesToFile(const Text& path, const ByteSet& first, const ByteSets&... rest) {
  return WriteBytePiecesToFile(path, {first.View(), static_cast<const ByteSet&>(rest).View()...});
}
