// The character walk as bit masks agrees with the walk byte by byte, inside a
// block and across the borders between blocks.
#include "translate/character_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The code page's walk one byte at a time: a lead byte (0x81-0xFE in code page
// 936) takes the byte after it, whatever that is. True where a character begins.
std::vector<bool> WalkByteByByte(std::string_view text) {
  std::vector<bool> starts(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    starts[i] = true;
    i += byte >= 0x81 && byte <= 0xFE ? 2 : 1;
  }
  return starts;
}

std::vector<bool> WalkByBlocks(std::string_view text) {
  std::vector<bool> walked(text.size());
  size_t expectedBase = 0;
  ForEachCharacterBlock(text, [&](size_t base, uint64_t starts) {
    EXPECT_EQ(base, expectedBase);
    expectedBase += 64;
    for (size_t j = 0; j < 64; ++j) {
      const bool start = starts >> j & 1;
      if (base + j < text.size())
        walked[base + j] = start;
      else
        EXPECT_FALSE(start) << "bit past the end: " << base + j;
    }
  });
  EXPECT_GE(expectedBase, text.size());
  return walked;
}

void ExpectSameWalk(std::string_view text) {
  const std::vector<bool> expected = WalkByteByByte(text);
  const std::vector<bool> actual = WalkByBlocks(text);
  for (size_t i = 0; i < text.size(); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "start at " << i << " of " << text.size();
}

// Runs of lead bytes of every length up to three blocks, starting at every
// position around the first border, between ASCII, 0x80 and 0xFF (bytes that
// stand alone).
TEST(CharacterBlocks, RunsOfLeadBytesAcrossBorders) {
  for (const char alone : {'a', '\x80', '\xFF'}) {
    for (size_t offset = 56; offset <= 72; ++offset) {
      for (size_t run = 0; run <= 192; ++run) {
        std::string text(offset, alone);
        text.append(run, '\xD6');
        text.append(70, alone);
        ExpectSameWalk(text);
      }
    }
  }
}

// Texts that mix lead bytes with bytes of every other kind, of lengths around
// whole blocks.
TEST(CharacterBlocks, MixedTexts) {
  std::mt19937 random(936);
  const char kinds[] = {'a', '\xD6', '\xD0', '\x80', '\xFF', '@', '\x81', '\xFE'};
  for (int n = 0; n < 2000; ++n) {
    std::string text(std::uniform_int_distribution<size_t>(0, 200)(random), 'a');
    std::uniform_int_distribution<size_t> kind(0, std::size(kinds) - 1);
    for (char& byte : text) byte = kinds[kind(random)];
    ExpectSameWalk(text);
  }
}

}  // namespace
