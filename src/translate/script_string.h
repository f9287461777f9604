// The UTF-16 stage of escape decoding: what a script engine computes for
// unescape('<body>'). Kept apart from the code-page conversions so it can be
// compared with a real engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Both work in the string they are given (a value never grows longer than what it
// is made from), so a long text needs no second buffer.

// The value of a single-quoted string literal with this body, escapes evaluated
// (including the legacy octal escapes). nullopt when the body cannot stand between
// the two apostrophes: it holds a CR or LF, an unescaped apostrophe, or ends with a
// backslash (which would escape the closing apostrophe).
std::optional<std::u16string> EvaluateQuotedLiteral(std::u16string body);

// The legacy global unescape(): "%uXXXX" and "%XX" become that code unit; every
// other character, a lone "%" included, stays.
std::u16string Unescape(std::u16string text);
