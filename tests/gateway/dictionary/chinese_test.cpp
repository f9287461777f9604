// Chinese to English through the built dictionary: segmentation, the choice of each
// word's English, and the text around the words. The rules that build sentences have
// their cases in chinese_rules_test.cpp.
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
      // A run of numerals is one word where the words around it allow: ten minutes,
      // but 十分 (very) before 好.
      {"还剩十分钟", "还/剩/十/分钟"},
      {"十分好", "十分/好"},
      {"一千二百三十四", "一千二百三十四"},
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
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
  EXPECT_EQ(Segmented("你好世界"), "你好世界");
  // A phrase that ends in a determiner leaves the noun after it without an article.
  EXPECT_EQ(ToEnglish("非常感谢您的帮助。"), "Thank you very much for your help.");
  EXPECT_EQ(ToEnglish("欢迎来到北京！"), "Welcome to Beijing!");
}

TEST(ChineseTest, AVerbAndAnObjectApartAreNotJoinedAtDe) {
  // 是 … 的 around a possessor is no 是的 (yes).
  EXPECT_EQ(ToEnglish("这是我的书。"), "This is my book.");
  EXPECT_EQ(ToEnglish("这是我的决定。"), "This is my decision.");
}

TEST(ChineseTest, TheSenseTableChoosesByTheNeighbouringWords) {
  const Case cases[] = {
      {"看一下", "Look"},             // 看 before 一下: look (and 一下 says nothing)
      {"看电影", "Watch the movie"},  // before 电影: watch
      {"看我", "See me"},             // otherwise see
      {"带我去", "Take me to go"},    // 带 before a pronoun: take
      {"带伞", "Bring the umbrella"},
      {"他们去了超市。", "They went to the supermarket."},  // the word after 了 is 去's next too
      {"我看了电影。", "I watched the movie."},
      {"我打了个电话。", "I called."},  // and 了 itself still counts
      {"回家", "Go home"},            // 家 after 回: home
      {"有空", "Free"},               // the table's word over the dictionary's
      {"我们家有四口人。", "Our family has four people."},  // 家 otherwise family; 口 counts people
      {"这家饭馆的菜太咸了。", "This restaurant's food is too salty."},  // 家 after 这: says nothing
      {"您的申请未通过。", "Your application didn't pass."},  // a verb after 的: its noun
      {"他的建议是对的。", "His suggestion was right."},
      {"他建议我们早点出发。", "He suggests us and leaves early."},  // else the verb
      {"关于退款的问题，", "Problem about refund,"},  // between a preposition and 的 too
      {"新版本修复了多个已知问题。", "The new version fixed several known problems."},
      {"上传失败，文件太大。", "Upload failed, the file is too big."},  // 失败 after a verb at the end
      {"删除成功", "Delete successfully"},
      {"文件已成功上传。", "The file has already successfully been uploaded."},  // 成功 before a verb
      {"邮件已发送。", "The email has already been sent."},  // a thing sent: passive
      {"我发送了邮件。", "I sent the email."},
      {"请不要关闭此窗口。", "Please don't close this window."},  // 此: this
      {"手机没电了。", "The phone is out of battery."},
      {"我们进行了研究。", "We carried out research."},  // a verbal noun after a verb and 了
      {"公司完成了设计。", "The company finished the design."},
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

TEST(ChineseTest, WithoutASenseAWordTakesTheDictionarysFirstUsableSense) {
  const Case cases[] = {
      {"蝴", "butterfly"},               // only "used in 蝴蝶": the word it is used in
      {"蔡", "Cai"},                     // only a surname: its pinyin, capitalised
      {"北大", "Peking University"},     // "Peking University (abbr. for 北京大學)"
      {"北京", "Beijing"},               // "Beijing municipality, capital of ...": the name
      {"云南", "Yunnan"},                // "see 云南省": that word's "Yunnan province in ..."
      {"研究生", "graduate student"},    // a noun on its own is written as a dictionary writes it
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

TEST(ChineseTest, UnknownCharactersStayAsTheyAre) {
  EXPECT_EQ(ToEnglish("\xF0\xA0\x80\x80"), "\xF0\xA0\x80\x80");
}

TEST(ChineseTest, PunctuationBecomesAsciiAndLatinTextPassesThrough) {
  const Case cases[] = {
      {"你好，世界！", "Hello, world!"},
      {"你好。谢谢。", "Hello. Thank you."},  // a sentence's first word capitalised
      {"你好!", "Hello!"},                    // ASCII punctuation as well
      {"“你好”，他说。", "\"Hello\", he says."},
      {"（你好）", "(Hello)"},
      {"《你好》", "\"Hello\""},
      {"你好、世界；学生：老师？", "Hello, world; student: teacher?"},
      {"你好……", "Hello..."},
      {"迈克尔·乔丹", "Michael Jordan"},
      {"我用Python写代码", "I write the code with Python"},
      {"价格是3.5元", "The price is 3.50 yuan"},
      {"ＡＢＣ１２３", "ABC123"},
      {"你好 谢谢", "Hello thank you"},
      {"iPhone很好", "iPhone is very good"},  // Latin text keeps its case
  };
  for (const Case& c : cases) EXPECT_EQ(ToEnglish(c.text), c.expected) << c.text;
}

}  // namespace
