#include "translate/escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  std::string input;
  std::string expected;
};

// Runs each case and names the failing input.
void ExpectDecodes(std::initializer_list<DecodeCase> cases) {
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeEscapes(c.input).Bytes(), c.expected) << "input: " << testing::PrintToString(c.input);
  }
}

TEST(DecodeEscapesTest, UnicodeEscapesBecomeAnsi) {
  ExpectDecodes({
      {"", ""},
      {"plain text", "plain text"},
      {"\\u4f60\\u597d", "\xC4\xE3\xBA\xC3"},          // 你好
      {"\\u4F60!", "\xC4\xE3!"},
      {"%u4F60", "\xC4\xE3"},
      {"\xC4\xE3\\u597d", "\xC4\xE3\xBA\xC3"},         // GBK text beside escapes
      {"\\U4F60", "U4F60"},                              // only a lowercase u escapes
      {"\\u0e01", "?"},                                  // no form in the code page
      {"a%00b", "a"},                                    // the result ends at U+0000
      {"a\\0b", "a"},
      {"\\u0000x", ""},
  });
}

TEST(DecodeEscapesTest, LiteralEscapes) {
  ExpectDecodes({
      {"\\n", "\n"},
      {"a\\tb", "a\tb"},
      {"\\/", "/"},
      {"\\\"quoted\\\"", "\"quoted\""},
      {"a\\\\b", "a\\b"},
      {"\\x41\\x7a", "Az"},
      {"\\101\\1012", "AA2"},                            // octal, at most three digits
      {"\\477", "'7"},                                   // 4-7 takes one more digit only
      {"\\8\\9", "89"},
      {"\\v", "v"},                                      // lenient: a plain letter
      {"\\x4g", "x4g"},                                  // short \x: a plain letter
      // The second backslash and the u become "%u"; the first backslash then
      // only escapes the percent sign.
      {"\\\\u0041", "A"},
  });
}

TEST(DecodeEscapesTest, PercentEscapes) {
  ExpectDecodes({
      {"%41", "A"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%%41", "%A"},
      {"%u004", "%u004"},
      {"%E9%E0", "\xA8\xA6\xA8\xA4"},                   // code units U+00E9 U+00E0 (éà), not bytes
  });
}

TEST(DecodeEscapesTest, ApostrophesAndLineBreaksSurvive) {
  ExpectDecodes({
      {"it's", "it's"},
      {"\\'", "'"},
      {"\xA1\xAF", "'"},                                 // ’ comes out as an apostrophe
      {"\\u2019", "'"},
      {"a\r\nb", "a\r\nb"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"{$}", "\r\n"},
      {"%7B%24%7D", "\r\n"},
      {"\rab", "ab"},                                    // a leading lone CR is dropped
  });
}

TEST(DecodeEscapesTest, TextsThatCannotFormALiteralGiveEmpty) {
  ExpectDecodes({
      {"\r\rab", ""},                                    // only the first CR is dropped
      {"a\rb", ""},
      {"a\nb", ""},
      {"\n", ""},
      {"a\r\n\nb", ""},
      {"ab\\", ""},                                      // would escape the closing apostrophe
      {"ab\\\\\\", ""},
      {"a\\\r\nb", "a\r\nb"},                            // the CR LF is "{$}" by then
  });
}

// A GBK character whose trail byte is 0x5C is not a backslash: neither the "\u"
// swap nor the literal may see one there.
TEST(DecodeEscapesTest, TrailByteBackslashIsNoEscape) {
  ExpectDecodes({
      {"\x81\x5Cu0041", "\x81\x5Cu0041"},
      {"\x81\x5C", "\x81\x5C"},
  });
}

// 0x80 (the euro sign) is a single-byte character of the code page: it must not
// take the apostrophe, the line break or the last byte with it.
TEST(DecodeEscapesTest, EuroSignKeepsItsNeighbours) {
  ExpectDecodes({
      {"\x80\xD6\xD0'", "\x80\xD6\xD0'"},  // €中'
      {"a\x80\r\nb", "a\x80\r\nb"},
      {"a\x80", "a\x80"},
      {"\x80{$}", "\x80\r\n"},
      {"\\u20ac'", "\x80'"},
  });
}

TEST(DecodeEscapesTest, LongTextDecodesWhole) {
  std::string input, expected;
  for (int i = 0; i < 100000; ++i) {
    input += "\\u4f60\\n%41'";
    expected += "\xC4\xE3\nA'";
  }
  EXPECT_EQ(DecodeEscapes(input).Bytes(), expected);
}

}  // namespace
