// Decoding the escapes that a translation still carries after it was cut out of
// the JSON reply ("\u4f60", "\n", "%41", ...), into plain ANSI text.
#pragma once

#include "text/text.h"

// The text read as the body of a single-quoted script string literal and passed
// through unescape(), converted back to the ANSI code page. Beforehand "\u" becomes
// "%u" (so unescape reads it), CR LF pairs and apostrophes are swapped for
// "{$}" and "’" (which a literal can hold) and a leading lone CR is dropped;
// afterwards both swaps are undone. A text that cannot form a literal (a lone CR
// or LF, a final backslash) gives the empty text; the result ends before the first
// U+0000; a character the code page lacks becomes its replacement character.
Text DecodeEscapes(const Text& text);
