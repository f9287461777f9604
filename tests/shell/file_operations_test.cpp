#include "shell/file_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(FileExists, AnyEntryCountsWhateverItIs) {
  ScratchDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "plain", "x"));
  ASSERT_TRUE(WriteWholeFile(dir / "hidden", "x"));
  ASSERT_TRUE(SetFileAttributesA((dir / "hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(WriteWholeFile(dir / "empty", ""));
  ASSERT_TRUE(CreateDirectoryA((dir / "folder").c_str(), nullptr));

  for (const char* name : {"plain", "hidden", "empty", "folder"}) EXPECT_TRUE(FileExists(Text(dir / name))) << name;
  EXPECT_FALSE(FileExists(Text(dir / "missing")));
  EXPECT_FALSE(FileExists(Text(dir / "missing\\deeper")));
  EXPECT_FALSE(FileExists(Text()));
}

TEST(WriteBytesToFile, WritesTheByteSetsInOrder) {
  ScratchDir dir;
  const Text path(dir / "out.bin");
  const ByteSet zeros{0, 0, 1};
  EXPECT_TRUE(WriteBytesToFile(path, ByteSet("head"), ByteSet(), zeros, ByteSet("tail")));
  EXPECT_EQ(ReadWholeFile(dir / "out.bin"), std::string("head\0\0\1tail", 11));

  // An existing file is replaced as a whole, never partly overwritten.
  EXPECT_TRUE(WriteBytesToFile(path, ByteSet("ab")));
  EXPECT_EQ(ReadWholeFile(dir / "out.bin"), "ab");
  EXPECT_TRUE(WriteBytesToFile(path, ByteSet()));
  EXPECT_EQ(ReadWholeFile(dir / "out.bin"), "");
  EXPECT_THAT(dir.Names(), ElementsAre("out.bin"));  // no temporary file stays behind
}

// The bytes go aside under a name no longer than the engine's, so an engine path
// at the longest length the ANSI file functions take can still be written.
TEST(WriteBytesToFile, ThePathsLongestLengthStillWorks) {
  ScratchDir dir;
  const std::string engineName = "SkinEngine.dll";
  const size_t padding = MAX_PATH - 1 - (dir.Path().size() + 1) - (engineName.size() + 1);
  ASSERT_LT(padding, 250u);
  const std::string folder = dir / std::string(padding, 'd');
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string path = folder + "\\" + engineName;
  ASSERT_EQ(path.size(), MAX_PATH - 1u);

  EXPECT_TRUE(WriteBytesToFile(Text(path), ByteSet("engine")));
  EXPECT_EQ(ReadWholeFile(path), "engine");
  EXPECT_THAT(NamesIn(folder), ElementsAre(engineName));
}

TEST(WriteBytesToFile, FailureLeavesNothingBehind) {
  ScratchDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "file", "keep"));
  ASSERT_TRUE(CreateDirectoryA((dir / "folder").c_str(), nullptr));

  EXPECT_FALSE(WriteBytesToFile(Text(), ByteSet("x")));
  // The parent is a file: nothing can be created.
  EXPECT_FALSE(WriteBytesToFile(Text(dir / "file\\engine.dll"), ByteSet("x")));
  // A directory of that name: the bytes are written aside, then cannot take its place.
  EXPECT_FALSE(WriteBytesToFile(Text(dir / "folder"), ByteSet("x")));

  EXPECT_THAT(dir.Names(), UnorderedElementsAre("file", "folder"));
  EXPECT_EQ(ReadWholeFile(dir / "file"), "keep");
  EXPECT_THAT(NamesIn(dir / "folder"), IsEmpty());
}

// Files of the user's beside the target keep their names and bytes: also those
// named "~<hex>.tmp" like the write's own temporary file, from the process id up,
// and whether the write succeeds or fails.
TEST(WriteBytesToFile, LeavesEveryOtherFileAlone) {
  ScratchDir dir;
  std::vector<std::string> mine;
  for (DWORD n : {GetCurrentProcessId(), GetCurrentProcessId() + 1}) {
    char name[32];
    std::snprintf(name, sizeof name, "~%lX.tmp", n);
    mine.push_back(name);
    ASSERT_TRUE(WriteWholeFile(dir / name, "mine"));
  }
  ASSERT_TRUE(CreateDirectoryA((dir / "folder").c_str(), nullptr));

  EXPECT_TRUE(WriteBytesToFile(Text(dir / "out.bin"), ByteSet("written")));
  EXPECT_FALSE(WriteBytesToFile(Text(dir / "folder"), ByteSet("x")));

  EXPECT_THAT(dir.Names(), UnorderedElementsAre("out.bin", "folder", mine[0], mine[1]));
  EXPECT_EQ(ReadWholeFile(dir / "out.bin"), "written");
  for (const std::string& name : mine) EXPECT_EQ(ReadWholeFile(dir / name), "mine") << name;
}

// A folder whose path runs past MAX_PATH bytes in GBK (though not past MAX_PATH
// characters, so the system takes it): a run directory the program supports.
TEST(WriteBytesToFile, AFolderLongerThanMaxPathBytesStillWorks) {
  ScratchDir dir;
  const std::string segment = "\xB3\xA4\xC2\xB7\xBE\xB6\xC4\xBF\xC2\xBC";  // 长路径目录
  std::string folder = dir.Path();
  while (folder.size() <= MAX_PATH) {
    folder += "\\" + segment + segment;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder.size();
  }
  const std::string path = folder + "\\SkinEngine.dll";
  EXPECT_TRUE(WriteBytesToFile(Text(path), ByteSet("engine")));
  EXPECT_EQ(ReadWholeFile(path), "engine");
  EXPECT_THAT(NamesIn(folder), ElementsAre("SkinEngine.dll"));
}

// A bare name is a file of the current directory, and so is its temporary file.
TEST(WriteBytesToFile, ABareNameIsWrittenInTheCurrentDirectory) {
  ScratchDir dir;
  char before[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
  const bool written = WriteBytesToFile(Text("engine.dll"), ByteSet("engine"));
  SetCurrentDirectoryA(before);

  EXPECT_TRUE(written);
  EXPECT_THAT(dir.Names(), ElementsAre("engine.dll"));
  EXPECT_EQ(ReadWholeFile(dir / "engine.dll"), "engine");
}

TEST(SetFileAttributeBits, PassesOnlyTheMaskedBits) {
  ScratchDir dir;
  const std::string path = dir / "f";
  ASSERT_TRUE(WriteWholeFile(path, "x"));
  const struct {
    int32_t bits;
    DWORD expected;
  } cases[] = {
      {0x83, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
      {0x02, FILE_ATTRIBUTE_HIDDEN},
      {0x27, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
      {static_cast<int32_t>(0xFFFFFF9A), FILE_ATTRIBUTE_HIDDEN},  // of all the bits only hidden passes
  };
  // Wine reports every file as archive, so that bit is not compared here; the
  // program-level test reads what was stored.
  constexpr DWORD kArchive = FILE_ATTRIBUTE_ARCHIVE;
  for (const auto& c : cases) {
    EXPECT_TRUE(SetFileAttributeBits(Text(path), c.bits)) << c.bits;
    EXPECT_EQ(GetFileAttributesA(path.c_str()) | kArchive, c.expected | kArchive) << c.bits;
  }
  EXPECT_FALSE(SetFileAttributeBits(Text(dir / "missing"), 2));
}

}  // namespace
