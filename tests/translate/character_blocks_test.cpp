// The character walk as bit masks agrees with the walk byte by byte, inside a
// block and across the borders between blocks.
#include "translate/character_blocks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Walked {
  std::vector<bool> starts;
  std::vector<bool> pairs;
};

// The code page's walk one byte at a time: a lead byte (0x81-0xFE in code page
// 936) takes the byte after it, whatever that is; a lead byte at the end takes
// nothing but still counts as pairing.
Walked WalkByteByByte(std::string_view text) {
  Walked walked{std::vector<bool>(text.size()), std::vector<bool>(text.size())};
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool lead = byte >= 0x81 && byte <= 0xFE;
    walked.starts[i] = true;
    walked.pairs[i] = lead;
    i += lead ? 2 : 1;
  }
  return walked;
}

Walked WalkByBlocks(std::string_view text) {
  Walked walked{std::vector<bool>(text.size()), std::vector<bool>(text.size())};
  size_t expectedBase = 0;
  ForEachCharacterBlock(text, [&](size_t base, uint64_t starts, uint64_t pairs) {
    EXPECT_EQ(base, expectedBase);
    expectedBase += 64;
    for (size_t j = 0; j < 64; ++j) {
      const bool start = starts >> j & 1;
      const bool pair = pairs >> j & 1;
      if (base + j >= text.size()) {
        EXPECT_FALSE(start || pair) << "bit past the end: " << base + j;
        continue;
      }
      walked.starts[base + j] = start;
      walked.pairs[base + j] = pair;
    }
  });
  EXPECT_GE(expectedBase, text.size());
  return walked;
}

void ExpectSameWalk(std::string_view text) {
  const Walked expected = WalkByteByByte(text);
  const Walked actual = WalkByBlocks(text);
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(actual.starts[i], expected.starts[i]) << "start at " << i << " of " << text.size();
    ASSERT_EQ(actual.pairs[i], expected.pairs[i]) << "pair at " << i << " of " << text.size();
  }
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
