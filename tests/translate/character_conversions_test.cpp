// Converting a character at a time through the remembered conversions gives what
// the code page gives for the whole text, natively and with kernel32 under Wine:
// every character of the code page, bad pairs, cut lead bytes and surrogates
// included.
#include "translate/character_conversions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "translate/code_page.h"

namespace {

void ExpectSameAsWhole(const std::string& ansi) {
  EXPECT_TRUE(AnsiToWideByCharacter(ansi) == AnsiToWide(ansi)) << testing::PrintToString(ansi);
}

void ExpectSameAsWhole(const std::u16string& wide) {
  EXPECT_EQ(WideToAnsiByCharacter(wide), WideToAnsi(wide));
}

TEST(AnsiToWideByCharacter, EveryCharacter) {
  std::string all;
  for (int first = 0x01; first <= 0xFF; ++first) {
    const char byte = static_cast<char>(first);
    ExpectSameAsWhole(std::string(1, byte));               // alone: a lead byte is cut
    ExpectSameAsWhole(std::string{byte, 'a', 'b'});        // with an ASCII byte after it
    for (int second = 0x01; second <= 0xFF; ++second) all += {byte, static_cast<char>(second)};
  }
  ExpectSameAsWhole(all);  // every pair, bad ones included, one after another
}

TEST(AnsiToWideByCharacter, MixedTexts) {
  const std::string pieces[] = {"a", "'", "\xD6\xD0", "\xA1\xAF", "\x80", "\xFF", "\x81", "\x81\x20", "\xD6\x7F", "{$}"};
  std::mt19937 random(936);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 500; ++n) {
    std::string text;
    for (int k = std::uniform_int_distribution<int>(0, 20)(random); k > 0; --k) text += pieces[pick(random)];
    ExpectSameAsWhole(text);
  }
}

TEST(WideToAnsiByCharacter, EveryUnit) {
  std::u16string all;
  for (char32_t unit = 1; unit <= 0xFFFF; ++unit) all += static_cast<char16_t>(unit);
  ExpectSameAsWhole(all);  // the surrogates among them as one run
}

TEST(WideToAnsiByCharacter, SurrogatesZerosAndMixes) {
  const std::u16string cases[] = {
      u"",
      u"a\U0001F600b",                    // a pair
      u"\xD800" "a" u"\xDC00",            // lone halves
      u"\xDC00\xD800",                    // halves in the wrong order
      u"\u4F60\xD83D\xDE00\xD83D\u597D",  // a pair and a lone half beside characters
      std::u16string(u"ab\0cd", 5),       // ends at U+0000
      std::u16string(u"\0a", 2),
      u"\u00B2\u00A6\u0E01\uE865\uF8F5",  // look-alikes, no form, private use
  };
  for (const std::u16string& wide : cases) ExpectSameAsWhole(wide);
}

}  // namespace
