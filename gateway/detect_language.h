// Telling which language a text is written in, for the endpoint's "auto".
#pragma once

#include <string_view>

#include "translator.h"

// Chinese when the UTF-8 text holds a CJK ideograph (U+3400-4DBF, U+4E00-9FFF,
// U+F900-FAFF or U+20000-2FA1F), else English. Kana, hangul and full-width
// punctuation alone do not make a text Chinese; invalid bytes count as neither.
Language DetectLanguage(std::string_view text);
