// Conversions between the ANSI code page, UTF-16 and UTF-8: the platform's own
// converters on Windows, a GBK (code page 936) converter elsewhere that gives the
// same results. Bad input never fails: it converts to a defined replacement.
#pragma once

#include <string>
#include <string_view>

// ANSI bytes to UTF-16, every byte accounted for: a zero byte gives U+0000, a byte
// sequence the code page cannot read gives '?'.
std::u16string AnsiToWide(std::string_view ansi);

// UTF-16 to UTF-8; U+0000 gives a zero byte, a lone surrogate gives U+FFFD.
std::string WideToUtf8(std::u16string_view wide);

// UTF-16 to ANSI, up to the first U+0000. A unit the code page lacks becomes its
// default character '?'; Windows first tries a look-alike (superscript two
// to '2', broken bar to '|'), the GBK converter does not.
std::string WideToAnsi(std::u16string_view wide);
