// What the gateway translates between, and the one operation every translation
// engine offers.
#pragma once

#include <string>
#include <string_view>

enum class Language { kChinese, kEnglish };

// "zh" or "en": the codes of the endpoint's from and to parameters.
constexpr std::string_view LanguageCode(Language language) {
  return language == Language::kChinese ? "zh" : "en";
}

// A text to translate, its languages settled ("auto" resolved).
struct TranslationJob {
  std::string text;  // valid UTF-8
  Language from = Language::kChinese;
  Language to = Language::kEnglish;
};

// Translates UTF-8 text from one language into the other. Implementations are
// thread-safe: one instance serves every connection.
class Translator {
 public:
  virtual ~Translator() = default;
  // `text` is valid UTF-8; so is the result. Line breaks (LF, CR LF or CR) stand
  // between the translated lines as they stood in the text.
  virtual std::string Translate(std::string_view text, Language from, Language to) const = 0;
};
