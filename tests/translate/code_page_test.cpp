// The code-page seam gives the same results natively (GBK converter) and on
// Windows (kernel32 with code page 936), bad input included.
#include "translate/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Pairs a code page 936 byte string with its UTF-16 form. Both tests share this row type, reading
// it in opposite directions.
struct AnsiCase {
  const char* what;
  // Held as string_view so rows built with the sv literal can keep zero bytes.
  std::string_view ansi;
  std::u16string_view wide;
};

TEST(AnsiToWide, ReadsCodePage936) {
  using namespace std::string_view_literals;
  // Bad input becomes '?'. A lead byte at the end or before a zero byte gives one '?' and leaves
  // the next byte alone. A lead byte with a bad nonzero trail byte is consumed as a pair, so
  // "\x81\x20" "A" gives "?A".
  const AnsiCase cases[] = {
      {"empty", "", u""},
      {"ASCII", "Ab 1", u"Ab 1"},
      {"zero byte is a character", "a\0b"sv, u"a\0b"sv},
      {"double-byte characters", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {"GBK extension", "\x81\x40", u"\u4E02"},
      {"euro sign and 0xFF are single bytes", "\x80" "a\xFF" "b", u"\u20ACa\uF8F5b"},
      {"first user-defined area", "\xAA\xA1", u"\uE000"},
      {"last user-defined area", "\xA1\x40", u"\uE4C6"},
      {"gap outside the user-defined areas", "\xA2\xAB", u"\uE766"},
      {"last private-use cell", "\xFE\xA0", u"\uE864"},
      {"lead byte at the end", "a\xD6", u"a?"},
      {"lead byte before a zero byte", "\x81\0A"sv, u"?\0A"sv},
      {"bad trail byte takes the pair", "\x81\x20" "A", u"?A"},
      {"trail byte 0x7F is bad", "\xD6\x7F", u"?"},
      {"trail byte 0xFF is bad", "\xD6\xFF", u"?"},
  };
  for (const AnsiCase& c : cases) {
    // Labels any failure with the row's description, since every row fails at the same source
    // line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
  }
}

TEST(WideToAnsi, WritesCodePage936UpToTheFirstZero) {
  using namespace std::string_view_literals;
  // Unlike AnsiToWide, the wide input is cut at its first U+0000. Each unmappable code unit
  // becomes one '?', so a surrogate pair gives two.
  const AnsiCase cases[] = {
      {"ASCII", "Ab 1", u"Ab 1"},
      {"chinese", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {"pinyin letter", "\xA8\xA6", u"\u00E9"},
      {"euro sign and U+F8F5", "\x80\xFF", u"\u20AC\uF8F5"},
      {"private-use cells", "\xAA\xA1\xFE\xA0", u"\uE000\uE864"},
      {"ends at the first zero", "A", u"A\0B"sv},
      {"no cell: default character", "?", u"\u0E01"},
      {"private use beyond the cells", "?", u"\uE865"},
      {"surrogate pair: one '?' per unit", "??", u"\U0001F600"},
      {"lone surrogate", "?A", u"\xD800" "A"},
  };
  for (const AnsiCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
  }
}

// Where code page 936 has no cell for a character, the system first tries a
// look-alike.
TEST(WideToAnsi, TakesTheSystemsLookAlikeWhereTheCodePageHasOne) {
#ifndef _WIN32
  GTEST_SKIP() << "the native converter has no look-alike table; it writes '?'";
#else
  // On Windows these characters come out as a look-alike rather than '?'.
  const AnsiCase cases[] = {
      {"superscript two", "2", u"\u00B2"},
      {"broken bar", "|", u"\u00A6"},
  };
  for (const AnsiCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
  }
#endif
}

TEST(WideToUtf8, KeepsZerosAndReplacesLoneSurrogates) {
  using namespace std::string_view_literals;
  // Zeros survive the conversion, since the view carries its length.
  EXPECT_EQ(WideToUtf8(u"a\0"sv), "a\0"sv);
  EXPECT_EQ(WideToUtf8(u"\u00E9\u4E2D"), "\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // Each lone surrogate becomes the three UTF-8 bytes of U+FFFD, while a proper pair (line above)
  // becomes one four-byte sequence.
  EXPECT_EQ(WideToUtf8(u"\xD800" "A\xDC00"), "\xEF\xBF\xBD" "A\xEF\xBF\xBD");
}

}  // namespace
