#include "translate/result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "#引号" in GBK: stands for a double quote inside a marker.
const std::string kQ = "#\xD2\xFD\xBA\xC5";

struct ReplyCase {
  const char* name;
  std::string reply;
  std::string translation;
};

const ReplyCase kReplies[] = {
    {"ValueBetweenMarkers", "x\"dst\":\"Hello\"}]}y", "Hello"},
    {"NoStartMarker", "{\"src\":\"Hello\"}]}", ""},
    {"NoEndMarkerAfterStart", "\"dst\":\"Hello\"}", ""},
    {"EndMarkerBeforeStartIsSkipped", "\"}]}x\"dst\":\"A\"}]}", "A"},
    {"EmptyValue", "\"dst\":\"\"}]}", ""},
    {"EmptyReply", "", ""},
    {"MarkersIgnoreAsciiCase", "\"DST\":\"A\"}]}", "A"},
    {"FirstStartToFirstEndAfterIt", "\"dst\":\"A\"},{\"dst\":\"B\"}]}", "A\"},{\"dst\":\"B"},
    {"EscapesPassThrough", "\"dst\":\"\\u4f60\\u597d\"}]}", "\\u4f60\\u597d"},
    {"GbkTextKeptWhole", "\"dst\":\"\xC4\xE3\xBA\xC3\"}]}", "\xC4\xE3\xBA\xC3"},
    // 0x81 leads a double-byte character, so the quote after it is its trail
    // byte and cannot begin the start marker.
    {"MarkerNeverStartsOnTrailByte", "\x81\"dst\":\"A\"}]}", ""},
    {"MarkerAfterWholeDoubleByteChar", "\x81x\"dst\":\"A\"}]}", "A"},
};

// Keeps the registered test names readable.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ExtractTranslationTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(ExtractTranslationTest, CutsTheValue) {
  EXPECT_EQ(ExtractTranslation(GetParam().reply).Bytes(), GetParam().translation);
}

TEST_P(ExtractTranslationTest, PlaceholderMarkersGiveTheSameCut) {
  Text cut = TextBetween(GetParam().reply, kQ + "dst" + kQ + ":" + kQ, kQ + "}]}");
  EXPECT_EQ(cut.Bytes(), GetParam().translation);
}

INSTANTIATE_TEST_SUITE_P(Replies, ExtractTranslationTest, testing::ValuesIn(kReplies),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

struct BetweenCase {
  std::string text, start, end;
  int32_t startPosition;
  bool caseSensitive;
  std::string expected;
};

TEST(TextBetweenTest, MarkersPositionsAndCase) {
  const BetweenCase cases[] = {
      {"abc", "a", "", 0, false, ""},          // an empty end marker cuts nothing
      {"", "", "", 0, false, ""},
      {"ab]c", "", "]", 0, false, "ab"},       // an empty start marker matches at the first byte
      {"\"DST\":\"A\"}]}", "\"dst\":\"", "\"}]}", 0, true, ""},
      {"\"dst\":\"A\"}]}", "\"dst\":\"", "\"}]}", 0, true, "A"},
      {"[a][b]", "[", "]", 2, false, "b"},      // the start position skips the first value
      {"[a][b]", "[", "]", -4, false, "a"},     // below 1 means the first byte
      {"[a][b]", "[", "]", 99, false, ""},
      // The start position locates the start marker only: the end marker is the
      // first one after it, wherever the start marker was found.
      {"ab[x]y]", "[", "]", 3, false, "x"},
      {"xx[abc]", "[", "]", 2, false, "abc"},
      {"say " + kQ + "hi" + kQ, kQ, kQ, 0, false, ""},  // placeholders in the text itself are plain bytes
      {"say \"hi\"", kQ, kQ, 0, false, "hi"},
      {"say \"hi\" \"", "y " + kQ, kQ + " ", 0, false, "hi"},
  };
  for (const BetweenCase& c : cases) {
    EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.startPosition, c.caseSensitive).Bytes(), c.expected)
        << "text " << c.text << " start " << c.start << " end " << c.end << " at " << c.startPosition;
  }
}

}  // namespace
