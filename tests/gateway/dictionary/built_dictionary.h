// The dictionary that the build makes from the real data, loaded once per test program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/dictionary.h"

inline const Dictionary& BuiltDictionary() {
  static const std::unique_ptr<Dictionary> dictionary = [] {
    std::string error;
    auto loaded = Dictionary::Load(FANYI_DICTIONARY_FILE, error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return loaded;
  }();
  return *dictionary;
}

inline std::string ToEnglish(std::string_view chinese) {
  return BuiltDictionary().Translate(chinese, Language::kChinese, Language::kEnglish);
}

inline std::string ToChinese(std::string_view english) {
  return BuiltDictionary().Translate(english, Language::kEnglish, Language::kChinese);
}
