// Chinese to English through the built dictionary: segmentation, the choice of each
// word's English, and the text around the words.
#include <gtest/gtest.h>

#include "built_dictionary.h"

namespace {

std::string Segmented(std::string_view text) {
  std::string joined;
  for (const std::string_view word : BuiltDictionary().Segment(text)) {
    if (!joined.empty()) joined += '/';
    joined += word;
  }
  return joined;
}

struct Case {
  const char* text;
  const char* expected;
};

TEST(ChineseTest, SegmentsByWordProbability) {
  const Case cases[] = {
      {"我想喝一杯咖啡", "我/想/喝/一/杯/咖啡"},
      {"他在银行工作", "他/在/银行/工作"},
      // Frequencies decide between overlapping words: 研究生 (graduate student) and
      // 和尚 (monk) lose to the readings that make the most probable sentence.
      {"研究生命的起源", "研究/生命/的/起源"},
      {"结婚的和尚未结婚的", "结婚/的/和/尚未/结婚/的"},
      {"中华人民共和国成立了", "中华人民共和国/成立/了"},
      // Traditional characters are words too.
      {"我們喜歡學習", "我們/喜歡/學習"},
      // A number with its classifier is one word, as jieba has it.
      {"三个人", "三个/人"},
      // Only runs of ideographs are segmented.
      {"我用Python写代码", "我/用/写/代码"},
  };
  for (const Case& c : cases) EXPECT_EQ(Segmented(c.text), c.expected) << c.text;
}

TEST(ChineseTest, GlossaryPhrasesCoverAsMuchAsTheyCan) {
  const Case cases[] = {
      {"你好世界", "Hello world"},  // the longest phrase, not 你好 and 世界
      {"谢谢", "Thank you"},
      {"我爱你", "I love you"},
      {"他在家", "He be at home"},  // 在家 is a longer dictionary word than the glossary's 在
      {"他在银行", "He at bank"},   // the glossary's 在 over the dictionary's "exist"
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
  EXPECT_EQ(Segmented("你好世界"), "你好世界");
}

TEST(ChineseTest, EachWordTakesItsFirstUsableSense) {
  const Case cases[] = {
      {"咖啡", "Coffee"},                // "coffee (loanword)": the remark goes
      {"漂亮", "Pretty"},                // "pretty; beautiful": the first synonym
      {"唱", "Sing"},                    // "to sing": a verb without its "to"
      {"北大", "Peking University"},     // "Peking University (abbr. for 北京大學)"
      {"北京", "Beijing"},               // "Beijing municipality, capital of ...": the name
      {"李", "Plum"},                    // "surname Li" skipped for the next reading
      {"只", "Only"},                    // "variant of 隻" skipped
      {"人民", "The people"},            // the classifier note "CL:個" is never chosen
      {"个", "Individual"},              // "(classifier ...)" skipped, "(bound form) individual"
      {"要", "Want"},                    // a reading whose senses are all bound forms comes last
      {"蝴", "Butterfly"},               // only "used in 蝴蝶": the word it is used in
      {"蔡", "Cai"},                     // only a surname: its pinyin, capitalised
      {"吃了", "Eat"},                   // particles say nothing
      {"他的书", "He book"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

TEST(ChineseTest, ClassifiersAfterACountSayNothing) {
  const Case cases[] = {
      {"三个人", "Three person"},
      {"这本书", "This book"},
      {"我有3个苹果", "I have 3 apple"},
      {"我有３个苹果", "I have 3 apple"},  // a full-width digit counts too
      {"个人", "Individual"},              // not after a count: the word 个人
      {"一杯咖啡", "One cup coffee"},      // a container is no bare classifier
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

TEST(ChineseTest, UnknownWordsSplitIntoKnownOnes) {
  // No entry has the name 李明: its characters are words of their own.
  EXPECT_EQ(Segmented("李明"), "李/明");
  EXPECT_EQ(ToEnglish("李明"), "Plum bright");
  // A character that no entry has stays as it is.
  EXPECT_EQ(ToEnglish("\xF0\xA0\x80\x80"), "\xF0\xA0\x80\x80");
}

TEST(ChineseTest, PunctuationBecomesAsciiAndLatinTextPassesThrough) {
  const Case cases[] = {
      {"你好，世界！", "Hello, world!"},
      {"你好。谢谢。", "Hello. Thank you."},  // a sentence's first word capitalised
      {"你好!", "Hello!"},                    // ASCII punctuation as well
      {"“你好”，他说。", "\"Hello\", he speak."},
      {"（你好）", "(Hello)"},
      {"《你好》", "\"Hello\""},
      {"你好、世界；学生：老师？", "Hello, world; student: teacher?"},
      {"你好……", "Hello..."},
      {"迈克尔·乔丹", "Michael Jordan"},
      {"我用Python写代码", "I use Python write code"},
      {"价格是3.5元", "Price is 3.5 currency unit"},
      {"1998年", "1998 year"},
      {"ＡＢＣ１２３", "ABC123"},
      {"你好 世界", "Hello world"},
      {"iPhone很好", "iPhone very good"},  // Latin text keeps its case
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

}  // namespace
