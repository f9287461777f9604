// The code page's conversions (code_page.h) for long texts: a character at a time,
// each character's conversion made once per thread and then looked up. The code
// page converts every character on its own: a lead byte takes the byte after it,
// whatever that is, and each UTF-16 unit, a surrogate too, converts by itself;
// nothing carries over from one character to the next. So a text converts as its
// characters do one by one, and a long text, which repeats few distinct
// characters, costs a look-up per character instead of a conversion (the GBK
// converter calls iconv for each double-byte character).
#pragma once

#include <string>
#include <string_view>

// AnsiToWide(ansi) for text that holds no zero byte.
std::u16string AnsiToWideByCharacter(const std::string& ansi);

// WideToAnsi(wide): up to the first U+0000.
std::string WideToAnsiByCharacter(std::u16string_view wide);
