#include "detect_language.h"

#include "utf8.h"

namespace {

constexpr bool IsIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace

Language DetectLanguage(std::string_view text) {
  for (size_t position = 0; position < text.size();)
    if (IsIdeograph(NextCodePoint(text, position))) return Language::kChinese;
  return Language::kEnglish;
}
