#include "translate/request.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// GBK bytes of the characters used below.
#define ZHONG "\xD6\xD0"  // 中 U+4E2D
#define WEN "\xCE\xC4"    // 文 U+6587
#define FAN "\xB7\xAD"    // 翻 U+7FFB
#define YI "\xD2\xEB"     // 译 U+8BD1
#define EURO "\x80"       // € U+20AC, a single byte in code page 936

std::string HexByte(char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(byte);
  return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

// "E4 B8 AD ": readable when a comparison of bytes fails.
std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) hex += HexByte(byte) + ' ';
  return hex;
}

struct EncodeCase {
  const char* what;
  std::string_view input;
  std::string_view encoded;
};

const EncodeCase kEncodeCases[] = {
    {"empty", "", ""},
    {"space is not escaped", "a b", "a b"},
    {"query delimiters", "a&b=c?d", "a%26b%3Dc%3Fd"},
    {"percent sign", "%", "%25"},
    {"URL-safe punctuation is escaped too", "-_.~", "%2D%5F%2E%7E"},
    {"all 32 punctuation characters", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
     "%21%22%23%24%25%26%27%28%29%2A%2B%2C%2D%2E%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%5F%60%7B%7C%7D%7E"},
    {"letters and digits keep their case", "AZaz09Hello", "AZaz09Hello"},
    {"TAB and CR LF, two digits each", "a\tb\r\nc", "a%09b%0D%0Ac"},
    {"other control characters pass", "\x01\x0B\x1F\x7F", "\x01\x0B\x1F\x7F"},
    {"cannot add a query parameter", "x&from=en&to=zh", "x%26from%3Den%26to%3Dzh"},
    {"chinese character", ZHONG, "%E4%B8%AD"},
    {"chinese then ASCII", ZHONG "a", "%E4%B8%ADa"},
    {"two characters", FAN YI, "%E7%BF%BB%E8%AF%91"},
    {"full-width comma", "\xA3\xAC", "%EF%BC%8C"},
    {"user-defined character", "\xAA\xA1", "%EE%80%80"},
    {"lead byte alone at the end", "a\xD6", "a%3F"},
    {"pair, then the same lead byte alone", ZHONG "\xD6", "%E4%B8%AD%3F"},
    {"a bad pair is one unknown character", "\x81 b", "%3Fb"},
    {"euro sign", EURO, "%E2%82%AC"},
    {"euro sign keeps the next character whole", EURO ZHONG WEN, "%E2%82%AC%E4%B8%AD%E6%96%87"},
    {"euro sign before ASCII", EURO "5", "%E2%82%AC5"},
    {"byte 0xFF keeps the next character whole", "\xFF" ZHONG, "%EF%A3%B5%E4%B8%AD"},
};

TEST(EncodeUrl, EncodesEachCharacter) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeUrl(Text(c.input)).View(), c.encoded);
  }
}

// Escapes the UTF-8 form of a whole text at once, the way EncodeUrl's character
// rules say it should come out.
std::string EncodeWhole(const Text& text) {
  std::string expected;
  const ByteSet converted = AnsiToUtf8(text);
  const std::string_view utf8 = converted.View();
  for (const char byte : utf8.substr(0, utf8.size() - 1)) {
    const auto b = static_cast<unsigned char>(byte);
    const bool plain = b == ' ' || (b < 0x80 && std::isalnum(b));
    if (plain) {
      expected += byte;
    } else {
      expected += '%' + HexByte(byte);
    }
  }
  return expected;
}

TEST(EncodeUrl, WellFormedTextEncodesAsIfConvertedWhole) {
  const Text text(FAN YI " this: " ZHONG WEN ", " EURO "100" EURO ZHONG "\xA3\xA1");  // ...！
  EXPECT_EQ(EncodeUrl(text).View(), EncodeWhole(text));
}

// FNV-1a, 64 bits: a short fingerprint of a long expectation.
uint64_t Fingerprint(std::string_view bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001B3u;
  }
  return hash;
}

// Every double-byte unit a text can hold (lead 0x81-0xFE, trail 0x01-0xFF), one
// after another: the remembered escapes of each unit must be that unit's own,
// whatever came before it. The expectation is code page 936's own: each unit
// converted alone by the system (MultiByteToWideChar with code page 936, then
// WideCharToMultiByte to UTF-8, under Wine), every byte escaped, all of it
// fingerprinted.
TEST(EncodeUrl, EveryDoubleByteUnitGetsItsOwnEscapes) {
  constexpr size_t kLength = 239559;
  constexpr uint64_t kFingerprint = 0xBCD708E7C95F42BDu;
  std::string all;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 1; trail <= 0xFF; ++trail) {
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    }
  }
  const Text encoded = EncodeUrl(Text(all));
  EXPECT_EQ(encoded.View().size(), kLength);
  EXPECT_EQ(Fingerprint(encoded.View()), kFingerprint);
}

struct ConversionCase {
  const char* what;
  std::string_view ansi;
  ByteSet utf16;
  ByteSet utf8;
};

TEST(AnsiConversions, LayOutUnitsAndOneTerminator) {
  const ConversionCase cases[] = {
      {"empty", "", {0, 0}, {0}},
      {"ASCII", "a", {0x61, 0, 0, 0}, {0x61, 0}},
      {"chinese then ASCII", ZHONG "a", {0x2D, 0x4E, 0x61, 0, 0, 0}, {0xE4, 0xB8, 0xAD, 0x61, 0}},
      {"euro sign", EURO, {0xAC, 0x20, 0, 0}, {0xE2, 0x82, 0xAC, 0}},
      {"lead byte alone", "\xD6", {0x3F, 0, 0, 0}, {0x3F, 0}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(AnsiToUtf16(Text(c.ansi)).View()), Hex(c.utf16.View()));
    EXPECT_EQ(Hex(AnsiToUtf8(Text(c.ansi)).View()), Hex(c.utf8.View()));
  }
}

TEST(BuildRequestUrl, PutsTheEncodedInputBetweenFixedPieces) {
  const std::string prefix = std::string("http://") + TRANSLATOR_SERVICE_HOST +
                             "/public/2.0/bmt/translate?client_id=Tq7mXw2Rb9LcPz4HnV8kDs3J&q=";
  EXPECT_EQ(BuildRequestUrl(Text()).View(), prefix + "&from=auto&to=auto");
  EXPECT_EQ(BuildRequestUrl(Text(ZHONG " a&b")).View(), prefix + "%E4%B8%AD a%26b&from=auto&to=auto");
}

}  // namespace
