/*
 * Tests the numeric helpers around Text. TextToNumber reads the longest numeric prefix and gives 0
 * when there is none. Hex and decimal formatting work on 32-bit values. CharFromCode and BlankText
 * build short texts. The two truncation helpers give fixed results for doubles that fall outside
 * their range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/text.h"

namespace {

// One table row: an input text and the double that TextToNumber must return for it.
struct NumberCase {
  Text text;
  double expected;
};

TEST(NumberTest, TextToNumberReadsTheLongestNumericPrefix) {
  // A dangling exponent marker is left out of the prefix, so "2E" and "2e+" give 2. "0x1F" gives 0
  // because reading stops at the x after the 0.
  const NumberCase cases[] = {
      {"8080", 8080},
      {" 80.5xyz", 80.5},
      {"abc", 0},
      {"", 0},
      {"1.5e3", 1500},
      {"1.5D3", 1500},
      {"1.5d-1", 0.15},
      {"2E", 2},
      {"2e+", 2},
      {"-12", -12},
      {"+7", 7},
      {"0x1F", 0},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-", 0},
      {"\t\r\n 3", 3},
      {"1,000", 1},
      {"inf", 0},
      {"\xA3\xB1\xA3\xB2", 12},         // full-width digits
      {"\xA1\xA1\xA3\xAD\xA3\xB3", -3},  // ideographic space, full-width minus
      {"0.1", 0.1},
  };
  // View() streams the failing input next to the mismatch.
  for (const NumberCase& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.expected) << c.text.View();
}

TEST(NumberTest, NumbersBeyondTheDoubleRange) {
  EXPECT_TRUE(std::isinf(TextToNumber("1e999")));
  // Underflow reads as 0, while overflow on the line above reads as infinity.
  EXPECT_EQ(TextToNumber("1e-999"), 0);
}

TEST(NumberTest, HexAndDecimalText) {
  EXPECT_EQ(HexText(0), Text("0"));
  EXPECT_EQ(HexText(9), Text("9"));
  EXPECT_EQ(HexText(13), Text("D"));
  EXPECT_EQ(HexText(255), Text("FF"));
  EXPECT_EQ(HexText(228), Text("E4"));
  // -1 prints as eight hex digits, so the value is formatted as an unsigned 32-bit number.
  EXPECT_EQ(HexText(-1), Text("FFFFFFFF"));
  EXPECT_EQ(DecimalText(0), Text("0"));
  EXPECT_EQ(DecimalText(1024), Text("1024"));
  EXPECT_EQ(DecimalText(-5), Text("-5"));
  // The int32 minimum has no positive counterpart in int32, yet it must still print in full.
  EXPECT_EQ(DecimalText(std::numeric_limits<int32_t>::min()), Text("-2147483648"));
}

TEST(NumberTest, CharFromCodeAndBlankText) {
  EXPECT_EQ(CharFromCode(9), Text("\t"));
  // Code 0 gives an empty text, because a Text ends at its first zero byte.
  EXPECT_EQ(CharFromCode(0), Text());
  EXPECT_EQ(CharFromCode(0x141), Text("A"));  // only the low 8 bits count
  const Text blank = BlankText(1024);
  EXPECT_EQ(TextLength(blank), 1024);
  EXPECT_EQ(blank.View().find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(BlankText(0), Text());
  EXPECT_EQ(BlankText(-3), Text());
}

TEST(NumberTest, TruncationOfComputedValues) {
  EXPECT_EQ(TruncateToInt64(80.9), 80);
  EXPECT_EQ(TruncateToInt64(-0.5), 0);
  EXPECT_EQ(TruncateToInt64(-80.9), -80);
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // NaN, infinities and values beyond the int64 range all give the int64 minimum.
  EXPECT_EQ(TruncateToInt64(std::nan("")), kMin);
  EXPECT_EQ(TruncateToInt64(1e19), kMin);
  EXPECT_EQ(TruncateToInt64(-1e19), kMin);
  EXPECT_EQ(TruncateToInt64(std::numeric_limits<double>::infinity()), kMin);
  // These results match taking the low 32 bits of the 64-bit truncation. 1e19 gives the int64
  // minimum, whose low bits are 0. 4294967297 is 2^32+1, which gives 1. 2147483648 is 2^31, which
  // gives the int32 minimum.
  EXPECT_EQ(TruncateToInt32(1e19), 0);
  EXPECT_EQ(TruncateToInt32(4294967297.0), 1);  // the low 32 bits
  EXPECT_EQ(TruncateToInt32(2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(TruncateToInt32(TextToNumber("80.9")), 80);
}

}  // namespace
