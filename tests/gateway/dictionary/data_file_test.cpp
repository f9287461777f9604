// Loading the dictionary file: a small file written here as data_file.h lays it out,
// and the ways a file can be wrong, each of which gives a one-line error naming the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/data_file.h"
#include "dictionary/dictionary.h"

namespace {

namespace fs = std::filesystem;

struct Record {
  std::string key;
  std::string value;
  std::uint8_t flags;
  float cost;
};

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void Set(std::string& file, std::size_t at, std::uint64_t value, int bytes) {
  std::string field;
  Put(field, value, bytes);
  file.replace(at, bytes, field);
}

std::string Table(const std::vector<Record>& records, std::string& strings) {
  const std::uint32_t slotCount = 8;
  std::vector<std::uint32_t> slots(slotCount, 0);
  std::string entries;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    Put(entries, strings.size(), 4);
    strings += r.key;
    Put(entries, strings.size(), 4);
    strings += r.value;
    Put(entries, r.value.size(), 2);
    Put(entries, r.key.size(), 1);
    Put(entries, r.flags, 1);
    std::uint32_t cost;
    std::memcpy(&cost, &r.cost, 4);
    Put(entries, cost, 4);
    std::uint32_t slot = dictionary::KeyHash(dictionary::kHashStart, r.key) & (slotCount - 1);
    while (slots[slot]) slot = (slot + 1) & (slotCount - 1);
    slots[slot] = static_cast<std::uint32_t>(i + 1);
  }
  std::string table;
  Put(table, slotCount, 4);
  Put(table, records.size(), 4);
  for (const std::uint32_t slot : slots) Put(table, slot, 4);
  return table + entries;
}

// Offsets of the header's fields and of the sections in the file that SmallFile makes.
constexpr std::size_t kHeader = 60;
constexpr std::size_t kChecksum = 24;
constexpr std::size_t kSections = 36;

// 你好 <-> hello, and 你 as the beginning of 你好 only.
std::string SmallFile() {
  std::string strings;
  const std::string chinese = Table({{"你", "", 0, 0.0f}, {"你好", "hello", dictionary::kWord, -5.0f}}, strings);
  const std::string english = Table({{"hello", "你好", dictionary::kWord, 0.0f}}, strings);
  std::string file = "FYDICT\r\n";
  Put(file, dictionary::kDataVersion, 4);
  Put(file, kHeader, 4);
  Put(file, kHeader + strings.size() + chinese.size() + english.size(), 8);
  Put(file, 0, 4);  // the checksum, below
  const float unknownCost = -20.0f;
  std::uint32_t bits;
  std::memcpy(&bits, &unknownCost, 4);
  Put(file, bits, 4);
  Put(file, 2, 2);  // longest Chinese key, in characters
  Put(file, 1, 2);  // longest English key, in words
  std::size_t offset = kHeader;
  for (const auto& section : {std::cref(strings), std::cref(chinese), std::cref(english)}) {
    Put(file, offset, 4);
    Put(file, section.get().size(), 4);
    offset += section.get().size();
  }
  file += strings + chinese + english;
  return file;
}

void FixChecksum(std::string& file) { Set(file, kChecksum, dictionary::Crc32(std::string_view(file).substr(kHeader)), 4); }

std::size_t SectionOffset(const std::string& file, int section) {
  std::size_t offset = 0;
  for (int i = 0; i < 4; ++i) offset |= static_cast<std::size_t>(static_cast<unsigned char>(file[kSections + 8 * section + i])) << (8 * i);
  return offset;
}

// Each test has a scratch folder of its own: ctest runs the tests of this suite side
// by side, and one test's set-up must not remove another's files.
class DataFileTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::path("data_file_scratch") / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path scratch_;
};

TEST(Crc32Test, IsZlibsCrc) {
  EXPECT_EQ(dictionary::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(dictionary::Crc32(""), 0u);
}

TEST_F(DataFileTest, ASmallFileLoadsAndTranslates) {
  std::string file = SmallFile();
  FixChecksum(file);
  std::string error;
  const auto dictionary = Dictionary::Load(Write("small.bin", file), error);
  ASSERT_NE(dictionary, nullptr) << error;
  EXPECT_EQ(dictionary->Translate("你好，我", Language::kChinese, Language::kEnglish), "Hello, 我");
  EXPECT_EQ(dictionary->Translate("Hello world", Language::kEnglish, Language::kChinese), "你好 world");
}

struct Fault {
  const char* name;
  std::function<void(std::string&)> damage;  // applied before the checksum is fixed
  bool fixChecksum;
  const char* message;
};

TEST_F(DataFileTest, AWrongFileGivesAnErrorNamingIt) {
  const Fault faults[] = {
      {"empty", [](std::string& f) { f.clear(); }, false, "truncated: 0 bytes"},
      {"half a header", [](std::string& f) { f.resize(30); }, false, "truncated: 30 bytes"},
      {"cut short", [](std::string& f) { f.resize(f.size() - 10); }, false, "truncated"},
      {"extended", [](std::string& f) { f += "xx"; }, false, "damaged"},
      {"wrong magic", [](std::string& f) { f[0] = 'X'; }, true, "not a dictionary file"},
      {"other version", [](std::string& f) { Set(f, 8, 2, 4); }, true, "format version 2"},
      {"flipped byte", [](std::string& f) { f[kHeader + 1] ^= 1; }, false, "checksum"},
      {"no Chinese key length", [](std::string& f) { Set(f, 32, 0, 2); }, true, "header values"},
      {"section past the end", [](std::string& f) { Set(f, kSections + 8, f.size(), 4); }, true,
       "outside the file"},
      {"section inside the header", [](std::string& f) { Set(f, kSections, 4, 4); }, true, "outside the file"},
      {"slot count not a power of two",
       [](std::string& f) { Set(f, SectionOffset(f, 1), 7, 4); }, true, "slot count"},
      {"entry count past the section",
       [](std::string& f) { Set(f, SectionOffset(f, 1) + 4, 3, 4); }, true, "does not fill"},
      {"slot past the entries",
       [](std::string& f) { Set(f, SectionOffset(f, 2) + 8, 9, 4); }, true, "slot past"},
      {"key outside the string pool",
       [](std::string& f) { Set(f, SectionOffset(f, 2) + 8 + 4 * 8, 1000, 4); }, true, "out of range"},
      {"value outside the string pool",
       [](std::string& f) { Set(f, SectionOffset(f, 1) + 8 + 4 * 8 + 16 + 8, 0xFFFF, 2); }, true, "out of range"},
  };
  for (const Fault& fault : faults) {
    std::string file = SmallFile();
    FixChecksum(file);
    fault.damage(file);
    if (fault.fixChecksum) FixChecksum(file);
    const fs::path path = Write("broken.bin", file);
    std::string error;
    EXPECT_EQ(Dictionary::Load(path, error), nullptr) << fault.name;
    EXPECT_NE(error.find(fault.message), std::string::npos) << fault.name << ": " << error;
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << fault.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << fault.name;
  }
}

TEST_F(DataFileTest, AMissingFileOrAFolderGivesAnError) {
  for (const fs::path& path : {scratch_ / "missing.bin", scratch_}) {
    std::string error;
    EXPECT_EQ(Dictionary::Load(path, error), nullptr);
    EXPECT_EQ(error.rfind(path.string() + ": cannot read", 0), 0u) << error;
  }
}

}  // namespace
