#include "shell/run_directory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Case {
  std::string_view path;
  std::string_view directory;
};

TEST(DirectoryOfPath, IsEverythingBeforeTheLastBackslash) {
  const Case cases[] = {
      {"C:\\Tools\\fanyi.exe", "C:\\Tools"},
      {"C:\\fanyi.exe", "C:"},  // the bare drive, no backslash
      {"\\\\server\\share\\fanyi.exe", "\\\\server\\share"},
      {"C:\\Tools\\", "C:\\Tools"},
      {"fanyi.exe", ""},
      {"", ""},
      // 嘰 is 87 5C in GBK: its trail byte is no separator.
      {"C:\\Tools\\\x87\\fanyi.exe", "C:\\Tools"},
      {"C:\\\xB7\xAD\xD2\xEB\\\x87\\", "C:\\\xB7\xAD\xD2\xEB"},
      // A lead byte cut off at the end takes nothing with it.
      {"C:\\Tools\\\x87", "C:\\Tools"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
  }
}

std::string CurrentDirectory() {
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  return std::string(buffer, length < MAX_PATH ? length : 0);
}

// Entered from elsewhere on the same drive, so that the drive's current directory
// (where "C:" alone would lead) is not its root.
TEST(EnterRunDirectory, ABareDriveIsEnteredAtItsRoot) {
  const std::string before = CurrentDirectory();
  const struct {
    const char* runDirectory;
    const char* entered;
  } cases[] = {
      {"C:", "C:\\"},
      {"C:\\windows", "C:\\windows"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\windows\\system32"));
    EnterRunDirectory(Text(c.runDirectory));
    EXPECT_STRCASEEQ(CurrentDirectory().c_str(), c.entered) << c.runDirectory;
  }
  SetCurrentDirectoryA(before.c_str());
}

}  // namespace
