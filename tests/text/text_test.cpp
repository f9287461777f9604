#include <gtest/gtest.h>

#include "text/text.h"

namespace {

// GBK bytes of the characters the cases use.
const Text kZhongWen("\xD6\xD0\xCE\xC4");  // 中文

TEST(TextTest, LengthAndCharCodeCountBytes) {
  EXPECT_EQ(TextLength(kZhongWen), 4);
  EXPECT_EQ(TextLength(Text()), 0);
  EXPECT_LT(CharCodeAt(kZhongWen, 1), 0);
  EXPECT_EQ(CharCodeAt(kZhongWen, 1), static_cast<signed char>(0xD6));
  EXPECT_EQ(CharCodeAt(kZhongWen, 5), 0);
  EXPECT_EQ(CharCodeAt(kZhongWen, 0), 0);
  EXPECT_EQ(CharCodeAt("a", 1), 'a');
}

TEST(TextTest, ConstructionStopsAtZeroByte) {
  EXPECT_EQ(Text(std::string_view("ab\0cd", 5)), Text("ab"));
}

struct CutCase {
  const char* name;
  Text result;
  Text expected;
};

TEST(TextTest, CuttingClampsAndWorksOnBytes) {
  const CutCase cases[] = {
      {"left 0", TextLeft("abc", 0), ""},
      {"left negative", TextLeft("abc", -1), ""},
      {"left beyond", TextLeft("abc", 10), "abc"},
      {"left 2", TextLeft("abc", 2), "ab"},
      {"left cuts a character", TextLeft(kZhongWen, 1), "\xD6"},
      {"right -3", TextRight("abc", -3), ""},
      {"right beyond", TextRight("abc", 9), "abc"},
      {"right 2", TextRight("abc", 2), "bc"},
      {"mid 0", TextMid("abcd", 0, 5), ""},
      {"mid runs out", TextMid("abcd", 3, 10), "cd"},
      {"mid past end", TextMid("abcd", 5, 1), ""},
      {"mid last byte", TextMid("abcd", 4, 2), "d"},
      {"mid n 0", TextMid("abcd", 2, 0), ""},
      {"mid inner", TextMid("abcd", 2, 2), "bc"},
  };
  for (const CutCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

struct FindCase {
  Text text;
  Text sub;
  int32_t start;
  bool ignoreCase;
  int32_t expected;
};

TEST(TextTest, FindTextWalksByCharacters) {
  const FindCase cases[] = {
      {"abcabc", "c", 4, false, 6},
      {"abcabc", "c", 0, false, 3},
      {"abcabc", "c", -5, false, 3},
      {"abcabc", "c", 7, false, -1},
      {"abcabc", "abc", 2, false, 4},
      {"abc", "", 3, false, 1},
      {"abc", "", 4, false, -1},
      {"", "", 1, false, -1},
      {"", "a", 1, false, -1},
      {"ab", "abc", 1, false, -1},
      {"Accept: x", "accept: ", 1, true, 1},
      {"Accept: x", "accept: ", 1, false, -1},
      // No match may begin on a trail byte ...
      {"\xD6\xD0\xD6\xD0", "\xD0\xD6", 1, false, -1},
      {"\xD6\xD0\xD6\xD0", "\xD6\xD0", 1, false, 1},
      // ... unless the start itself falls on it.
      {"\xD6\xD0\xD6\xD0", "\xD0\xD6", 2, false, 2},
      // The letter rule covers trail bytes too.
      {"\x81\x41", "\x81\x61", 1, true, 1},
      {"\x81\x41", "\x81\x61", 1, false, -1},
      // A cut lead byte ends the walk; 0x80 and 0xFF lead too.
      {"a\xFF", "\xFF", 1, false, 2},
      {"\x80z", "z", 1, false, -1},
      {"\xFFzz", "z", 1, false, 3},
      // Runs of high-bit bytes pair up from the last byte below 0x80 (or the start).
      {"\xD6\xD6\xD6\"", "\"", 1, false, -1},
      {"\xD6\xD6\"", "\"", 1, false, 3},
      {"a\xD6\xD6\xD6\xD6\xD6\"b\"", "\"", 1, false, 9},
      {"\xD6\xD6\xD6\"", "\"", 2, false, 4},
      {"xyA", "a", 1, true, 3},
      {"xya", "A", 1, true, 3},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindText(c.text, c.sub, c.start, c.ignoreCase), c.expected)
        << '"' << c.text.View() << "\" / \"" << c.sub.View() << "\" from " << c.start;
  }
}

TEST(TextTest, ReplaceAtRemovesAClampedSpan) {
  EXPECT_EQ(ReplaceAt("abcdefghij", 1, 7), Text("hij"));
  EXPECT_EQ(ReplaceAt("abc", 1, 7), Text(""));
  EXPECT_EQ(ReplaceAt("abc", 0, 1), Text("bc"));
  EXPECT_EQ(ReplaceAt("abc", 9, 1), Text("abc"));
  EXPECT_EQ(ReplaceAt("abc", 2, 1, "XY"), Text("aXYc"));
  EXPECT_EQ(ReplaceAt("abc", 2, -4, "X"), Text("aXbc"));
}

struct ReplaceCase {
  Text text;
  Text find;
  Text replacement;
  Text expected;
};

TEST(TextTest, ReplaceSubtextNeverOverlapsOrRescans) {
  const ReplaceCase cases[] = {
      {"aaaa", "aa", "a", "aa"},
      {"AbAb", "ab", "x", "AbAb"},
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
      {"abab", "b", "", "aa"},
      {"a.b.c", ".", "..", "a..b..c"},
      {"\xD6\xD0\xD6\xD0", "\xD0\xD6", "x", "\xD6\xD0\xD6\xD0"},
      {"x\r\ny\r\n", "\r\n", "{$}", "x{$}y{$}"},
      // A cut lead byte that a one-byte find reaches is dropped; a longer find leaves the tail alone.
      {"ab\xD6", "a", "A", "Ab"},
      {"ab\xD6", "zz", "A", "ab\xD6"},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceSubtext(c.text, c.find, c.replacement), c.expected) << c.text.View();
  }
}

TEST(TextTest, ReplaceCodePageSubtextGroupsByTheCodePagesLeadBytes) {
  const ReplaceCase cases[] = {
      {"\x80'", "'", "x", "\x80x"},               // 0x80 stands alone in GBK
      {"a\xFF", "a", "b", "b\xFF"},               // as does 0xFF, kept at the end
      {"\xD6\xD0\xD6\xD0", "\xD0\xD6", "x", "\xD6\xD0\xD6\xD0"},
      {"ab\xD6", "a", "A", "Ab\xD6"},             // a cut lead byte is kept
      {"aaaa", "aa", "a", "aa"},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplaceCodePageSubtext(c.text, c.find, c.replacement), c.expected) << c.text.View();
  }
}

TEST(TextTest, CaseMappingLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(ToUpper("\x81" "ab"), Text("\x81" "aB"));
  EXPECT_EQ(ToUpper("hello, World\xD6"), Text("HELLO, WORLD\xD6"));
  EXPECT_EQ(ToLower("\x81" "AB"), Text("\x81" "Ab"));
  EXPECT_EQ(ToLower("HTTP://Host"), Text("http://host"));
}

TEST(TextTest, CompareTextByCharacterCodes) {
  EXPECT_EQ(CompareText("HTTP://", "http://", false), 0);
  EXPECT_EQ(CompareText("HTTP://", "http://", true), -1);
  EXPECT_EQ(CompareText("http:/", "http://", false), -1);
  EXPECT_EQ(CompareText("http://x", "http://", false), 1);
  EXPECT_EQ(CompareText("", "", false), 0);
  // A GBK character compares as lead * 256 + trail: above every ASCII letter.
  EXPECT_EQ(CompareText("\xB0\xA1", "z", true), 1);
  // 0x80 is no lead byte in GBK, so it is a single character compared on its own.
  EXPECT_EQ(CompareText("\x80" "a", "\x80" "b", true), -1);
}

TEST(TextTest, EqualityIgnoresHowAnEmptyTextIsHeld) {
  EXPECT_EQ(Text(), JoinText(Text(), ""));
  EXPECT_NE(Text("a"), Text("A"));
}

TEST(TextTest, EmptyResultsAreAbsentButJoinAlwaysHasABuffer) {
  EXPECT_EQ(TextLeft("abc", 0).PointerOrNull(), nullptr);
  EXPECT_EQ(Text("").PointerOrNull(), nullptr);
  const Text joined = JoinText(Text(), Text(), Text());
  EXPECT_NE(joined.PointerOrNull(), nullptr);
  EXPECT_EQ(TextLength(joined), 0);
  const Text copy = joined;
  EXPECT_EQ(copy.PointerOrNull(), nullptr);
  EXPECT_STREQ(Text().CString(), "");
}

// Text's own copy assignment keeps the rule of its copy constructor: a copy of an
// empty text is absent, whatever the target held before.
TEST(TextTest, AnAssignedCopyOfAnEmptyTextIsAbsent) {
  const Text joinedEmpty = JoinText(Text());
  ASSERT_NE(joinedEmpty.PointerOrNull(), nullptr);
  Text target("abc");
  target = joinedEmpty;
  EXPECT_EQ(target.PointerOrNull(), nullptr);
  EXPECT_EQ(target, Text());

  const Text source("xy");
  target = source;
  EXPECT_STREQ(target.PointerOrNull(), "xy");
}

TEST(TextTest, JoinTextConcatenatesInOrder) {
  EXPECT_EQ(JoinText("a", Text("b"), std::string_view("c")), Text("abc"));
  EXPECT_EQ(JoinText(Text("only")), Text("only"));
}

}  // namespace
