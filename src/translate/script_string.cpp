#include "translate/script_string.h"

namespace {

// The value of an ASCII hexadecimal digit, or -1.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool IsOctalDigit(char16_t c) { return c >= u'0' && c <= u'7'; }

// The code unit spelled by `count` hex digits at text[at], or -1 when the text
// is too short or one of them is not a hex digit.
int HexUnit(std::u16string_view text, size_t at, size_t count) {
  if (text.size() - at < count) return -1;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    int digit = HexValue(text[at + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The character a backslash stands for before one of the single-character
// escapes, or 0 when `c` is not one. "\v" is deliberately absent: older engines
// read it as a plain "v", newer ones as VT, so it gets the ordinary-character
// rule below.
char16_t SingleEscape(char16_t c) {
  switch (c) {
    case u'b': return u'\b';
    case u't': return u'\t';
    case u'n': return u'\n';
    case u'f': return u'\f';
    case u'r': return u'\r';
    default: return 0;
  }
}

}  // namespace

std::optional<std::u16string> EvaluateQuotedLiteral(std::u16string body) {
  // The value is written over the body: it never gets ahead of what it reads.
  std::u16string& value = body;
  size_t n = 0;
  size_t i = 0;
  while (i < body.size()) {
    char16_t c = body[i++];
    // CR and LF are the line terminators that cannot stand in a literal. The line
    // and paragraph separators U+2028/U+2029 are taken as ordinary characters, as
    // current engines do inside strings.
    if (c == u'\r' || c == u'\n' || c == u'\'') return std::nullopt;
    if (c != u'\\') {
      value[n++] = c;
      continue;
    }
    if (i == body.size()) return std::nullopt;  // it would escape the closing apostrophe
    char16_t e = body[i++];
    if (e == u'\r' || e == u'\n') return std::nullopt;
    size_t hexDigits = e == u'x' ? 2 : e == u'u' ? 4 : 0;
    int hexUnit = hexDigits ? HexUnit(body, i, hexDigits) : -1;
    if (char16_t single = SingleEscape(e)) {
      value[n++] = single;
    } else if (IsOctalDigit(e)) {
      // Legacy octal escape: "\0".."\377". A first digit 0-3 takes up to two more
      // octal digits, 4-7 one more, so the value stays below 256.
      int unit = e - u'0';
      if (i < body.size() && IsOctalDigit(body[i])) {
        unit = unit * 8 + (body[i++] - u'0');
        if (e <= u'3' && i < body.size() && IsOctalDigit(body[i])) unit = unit * 8 + (body[i++] - u'0');
      }
      value[n++] = static_cast<char16_t>(unit);
    } else if (hexUnit >= 0) {
      value[n++] = static_cast<char16_t>(hexUnit);
      i += hexDigits;
    } else {
      // Any other character stands for itself: quotes, the backslash, "\8", "\9",
      // and the malformed "\x"/"\u" forms, which a strict engine would reject but a
      // lenient one reads as the plain letter.
      value[n++] = e;
    }
  }
  value.resize(n);
  return std::move(value);
}

std::u16string Unescape(std::u16string text) {
  std::u16string& result = text;  // written over the text: never ahead of what it reads
  size_t n = 0;
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i++];
    if (c == u'%') {
      if (int unit = i < text.size() && text[i] == u'u' ? HexUnit(text, i + 1, 4) : -1; unit >= 0) {
        result[n++] = static_cast<char16_t>(unit);
        i += 5;
        continue;
      }
      if (int unit = HexUnit(text, i, 2); unit >= 0) {
        result[n++] = static_cast<char16_t>(unit);
        i += 2;
        continue;
      }
    }
    result[n++] = c;
  }
  result.resize(n);
  return std::move(result);
}
