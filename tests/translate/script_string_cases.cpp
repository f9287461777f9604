// Writes seeded random literal bodies, one JSON line each, with what
// EvaluateQuotedLiteral + Unescape make of them:
//   {"body":[code units],"value":[code units] or null}
// script_string_vs_node.js has a real script engine evaluate the same bodies.
// Usage: script_string_cases SEED COUNT
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "translate/script_string.h"

namespace {

// Pieces of a body, heavy on what the literal and unescape() treat specially;
// hex runs make whole "\xHH", "%XX" and "%uXXXX" escapes likely.
const std::u16string kPieces[] = {
    u"\\", u"\\", u"\\", u"\\", u"%", u"%", u"%u", u"\\u", u"\\x", u"u", u"x", u"'", u"\"",
    u"0", u"1", u"3", u"4", u"7", u"8", u"9", u"00", u"41", u"7a", u"Fe", u"4f60", u"D83D", u"dE00", u"2019",
    u"b", u"f", u"n", u"r", u"t", u"v", u"g", u"U", u"/", u" ", u"{$}", u"\r", u"\n",
    u"\u00E9", u"\u4E2D", u"\u2019", u"\uFFFF", std::u16string(1, char16_t{0xD83D}), std::u16string(1, char16_t{0xDE00}),
};

bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool HexFollows(const std::u16string& s, size_t at, size_t count) {
  if (s.size() - at < count) return false;
  for (size_t i = at; i < at + count; ++i) {
    if (!IsHex(s[i])) return false;
  }
  return true;
}

// A raw apostrophe would end the literal early and leave an engine parsing the
// rest as code; the decoder never lets one through, so escape it.
std::u16string EscapeApostrophes(const std::u16string& body) {
  std::u16string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == u'\\' && i + 1 < body.size()) {
      out += body.substr(i, 2);
      ++i;
    } else {
      if (body[i] == u'\'') out += u'\\';
      out += body[i];
    }
  }
  return out;
}

// Escapes where engines disagree among themselves ("\v", short "\x" and "\u") and
// a backslash before CR or LF (a line continuation to a current engine, invalid
// to us) are left out of the comparison.
bool IsComparable(const std::u16string& body) {
  for (size_t i = 0; i + 1 < body.size(); ++i) {
    if (body[i] != u'\\') continue;
    char16_t e = body[++i];
    if (e == u'v' || e == u'\r' || e == u'\n') return false;
    if (e == u'x' && !HexFollows(body, i + 1, 2)) return false;
    if (e == u'u' && !HexFollows(body, i + 1, 4)) return false;
  }
  return true;
}

void PrintUnits(const std::u16string& s) {
  std::putchar('[');
  for (size_t i = 0; i < s.size(); ++i) std::printf(i ? ",%u" : "%u", static_cast<unsigned>(s[i]));
  std::putchar(']');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SEED COUNT\n", argv[0]);
    return 2;
  }
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  long count = std::strtol(argv[2], nullptr, 10);
  std::uniform_int_distribution<size_t> length(0, 12);
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  for (long written = 0; written < count;) {
    std::u16string body;
    for (size_t n = length(random); n > 0; --n) body += kPieces[pick(random)];
    body = EscapeApostrophes(body);
    if (!IsComparable(body)) continue;
    std::optional<std::u16string> literal = EvaluateQuotedLiteral(body);
    std::fputs("{\"body\":", stdout);
    PrintUnits(body);
    std::fputs(",\"value\":", stdout);
    if (literal) {
      PrintUnits(Unescape(*literal));
    } else {
      std::fputs("null", stdout);
    }
    std::fputs("}\n", stdout);
    ++written;
  }
  return 0;
}
