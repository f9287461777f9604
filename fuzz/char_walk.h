// Reference helpers for the fuzz targets, written from the contract rather than
// from the code under test: the character walk (a byte 0x80-0xFF leads a
// two-byte character) and ASCII case folding.
#pragma once

#include <string>
#include <string_view>

inline bool IsHighByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Every ASCII letter upper-cased, trail bytes included.
inline std::string FoldAllBytes(std::string_view bytes) {
  std::string folded(bytes);
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

// Byte-wise equality, or equality after folding when ignoreCase.
inline bool SpanEquals(std::string_view span, std::string_view sub, bool ignoreCase) {
  return ignoreCase ? FoldAllBytes(span) == FoldAllBytes(sub) : span == sub;
}

// FindText as its contract reads: from max(start, 1), one character at a time;
// an empty sub is found at 1 whenever the searched stretch has a byte.
inline int32_t ReferenceFind(std::string_view text, std::string_view sub, int32_t start, bool ignoreCase) {
  const size_t first = start > 1 ? static_cast<size_t>(start) - 1 : 0;
  if (first >= text.size()) return -1;
  if (sub.empty()) return 1;
  for (size_t p = first; p + sub.size() <= text.size(); p += IsHighByte(text[p]) ? 2 : 1) {
    if (SpanEquals(text.substr(p, sub.size()), sub, ignoreCase)) return static_cast<int32_t>(p + 1);
  }
  return -1;
}

// Text as the code page (GBK, 936) writes it: each lead byte 0x81-0xFE followed
// by a trail byte 0x40-0xFE other than 0x7F; 0x80 and 0xFF are characters of
// their own. Text read from a window is always of this form.
inline bool IsWellFormedAnsi(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x81 || lead == 0xFF) continue;
    if (i + 1 == text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}
