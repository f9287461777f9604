#include <gtest/gtest.h>

#include <string_view>

#include "shell/run_directory.h"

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

}  // namespace
