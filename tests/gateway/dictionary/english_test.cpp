// English to Chinese through the built dictionary: phrases, base forms, names, and the
// text around the words.
#include <gtest/gtest.h>

#include "built_dictionary.h"

namespace {

struct Case {
  const char* text;
  const char* expected;
};

void ExpectChinese(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(ToChinese(c->text), c->expected) << c->text;
}

TEST(EnglishTest, LongestKnownPhraseFirstIgnoringCase) {
  const Case cases[] = {
      {"Thank you", "谢谢"},        // the glossary
      {"HELLO World", "你好世界"},  // the glossary's longest phrase, any case
      {"How are you", "你好吗"},
      {"ice cream", "冰淇淋"},      // a dictionary sense of two words
      {"the train station", "火车站"},
      {"want to", "想要"},
      {"hello  world", "你好世界"},  // more than one space still joins a phrase
  };
  ExpectChinese(std::begin(cases), std::end(cases));
}

TEST(EnglishTest, WordsFindTheirBaseForm) {
  const Case cases[] = {
      {"apples", "苹果"},   {"boxes", "箱"},       {"countries", "国家"}, {"walked", "走"},
      {"liked", "喜欢"},    {"planned", "计划"}, {"going", "去"},       {"making", "使"},
      {"swimming", "游泳"}, {"studied", "学习"}, {"Tom's", "汤姆的"},   {"went", "去"},
      {"children", "子女"}, {"is", "是"},        {"are", "是"},         {"don't", "不"},
      {"walking", "走"},  // its own entry is barely attested (踥蹀): the base form goes first
      {"don\u2019t", "不"},  // a typographic apostrophe
  };
  ExpectChinese(std::begin(cases), std::end(cases));
}

TEST(EnglishTest, WordsNoEntryHasStayAsTheyAre) {
  const Case cases[] = {
      {"xyzzy", "xyzzy"},
      {"I have 3 apples", "我有 3 苹果"},  // spaces go only between two Chinese pieces
      {"3.5 and 1,000", "3.5 和 1,000"},
      {"café", "café"},
      {"  hello  there ", "  你好那里 "},
      // Articles, "of" and "to" say nothing.
      {"the cat", "猫"},
      {"a cup of coffee", "杯咖啡"},
  };
  ExpectChinese(std::begin(cases), std::end(cases));
}

TEST(EnglishTest, CapitalisedWordsInsideASentenceAreNames) {
  const Case cases[] = {
      {"hello Bob", "你好 Bob"},        // not bob, the haircut
      {"Bob is here", "妹妹头是这里"},  // the first word of a sentence may be anything
      {"I met Smith in Beijing", "我见斯密在北京"},  // names the dictionary has
      {"Hello. Bob is here", "你好。妹妹头是这里"},
      {"I like China", "我喜欢中国"},
  };
  ExpectChinese(std::begin(cases), std::end(cases));
}

TEST(EnglishTest, PunctuationEndingAClauseBecomesChinese) {
  const Case cases[] = {
      {"Hello, world!", "你好，世界！"},
      {"Why? Because.", "为什么？因为。"},
      {"time: now; go", "时间：现在；去"},
      {"hello ,world", "你好 ,世界"},  // a mark that ends no clause stays
      {"e-mail", "e-信"},
      {"(hello)", "(你好)"},
  };
  ExpectChinese(std::begin(cases), std::end(cases));
}

}  // namespace
