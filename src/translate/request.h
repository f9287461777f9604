// The request to the translation service: the user's text, percent-encoded as
// UTF-8, in the query of one GET URL.
#pragma once

#include "text/text.h"

// The text, read in the ANSI code page, as UTF-16LE followed by one zero unit
// (2n + 2 bytes for n units; an empty text gives two zero bytes).
ByteSet AnsiToUtf16(const Text& text);

// The text as UTF-8 followed by exactly one zero byte (an empty text gives just it).
ByteSet AnsiToUtf8(const Text& text);

// The text as a query value: ASCII letters, digits, the space and the control
// characters other than TAB, LF and CR stay; ASCII punctuation, TAB, LF and CR
// become "%XX". Every other character (a lead byte of the code page with the byte
// after it, or a lone byte 0x80-0xFF) is converted on its own and each byte of
// its UTF-8 form becomes "%XX", even an ASCII byte. Hex digits are uppercase.
Text EncodeUrl(const Text& text);

// "http://<service host>/public/2.0/bmt/translate?client_id=<key>&q=<EncodeUrl(input)>&from=auto&to=auto"
Text BuildRequestUrl(const Text& input);
