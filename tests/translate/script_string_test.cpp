/*
 * Checks, using fixed tables, how EvaluateQuotedLiteral turns the backslash escapes of a quoted
 * literal body into UTF-16 code units and which bodies it rejects with nullopt. It also checks how
 * Unescape decodes %XX and %uXXXX forms in a single pass.
 */
#include "translate/script_string.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LiteralCase {
  std::u16string body;
  std::optional<std::u16string> value;
};

TEST(EvaluateQuotedLiteralTest, Escapes) {
  // An escape that cannot be completed drops its backslash and keeps its letters, so "\x4" gives
  // "x4". Octal takes a third digit only while the value stays below 256, so "\400" is a space
  // followed by "0" and "\7777" is "?" followed by "77".
  const LiteralCase cases[] = {
      {u"", u""},
      {u"abc", u"abc"},
      {u"\\b\\t\\n\\f\\r", u"\b\t\n\f\r"},
      {u"\\'\\\"\\\\", u"'\"\\"},
      {u"\\/\\a\\%\\\u4E2D", u"/a%\u4E2D"},
      {u"\\x41\\x4a\\x4", u"AJx4"},
      {u"\\u0041\\uD83D\\uDE00", u"A\U0001F600"},
      {u"\\u004G", u"u004G"},
      {u"\\0", std::u16string(1, u'\0')},
      {u"\\08", std::u16string(u"\0" u"8", 2)},
      {u"\\00a", std::u16string(1, u'\0') + u"a"},
      {u"\\101\\1011\\377\\400", u"AA1\u00FF 0"},
      {u"\\7777", u"?77"},
      {u"\\8\\9", u"89"},
      {u"\\v", u"v"},
      {u"\u2028\u2029", u"\u2028\u2029"},
      {u"%u0041", u"%u0041"},  // percent escapes are unescape's job
  };
  for (const LiteralCase& c : cases) {
    EXPECT_EQ(EvaluateQuotedLiteral(c.body), c.value) << testing::PrintToString(c.body);
  }
}

TEST(EvaluateQuotedLiteralTest, BodiesThatCannotStandInALiteral) {
  // Raw CR or LF, a backslash before either, a raw apostrophe and a lone trailing backslash are
  // each invalid. In the last body, the first two backslashes form an escaped pair, so the third
  // is the lone one.
  for (std::u16string body : {u"a\rb", u"a\nb", u"\\\r", u"\\\n", u"a'b", u"\\", u"ab\\\\\\"}) {
    EXPECT_EQ(EvaluateQuotedLiteral(body), std::nullopt) << testing::PrintToString(body);
  }
}

TEST(UnescapeTest, PercentForms) {
  // Short or malformed forms stay as written, and only a lowercase u starts the four-digit form.
  // "%%41" keeps the failed percent and still decodes the one after it.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u""},
      {u"%41%7a", u"Az"},
      {u"%u4F60%u4f60", u"\u4F60\u4F60"},
      {u"%u00411", u"A1"},
      {u"%", u"%"},
      {u"100%", u"100%"},
      {u"%4", u"%4"},
      {u"%4g", u"%4g"},
      {u"%%41", u"%A"},
      {u"%u004", u"%u004"},
      {u"%u00", u"%u00"},
      {u"%U0041", u"%U0041"},
      {u"%uD83D%uDE00", u"\U0001F600"},
      {u"%2541", u"%41"},  // one pass only
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(Unescape(text), expected) << testing::PrintToString(text);
  }
}

}  // namespace
