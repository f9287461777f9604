#include "translate/escapes.h"

#include <algorithm>
#include <array>
#include <string>

#include "translate/character_blocks.h"
#include "translate/character_conversions.h"
#include "translate/script_string.h"

namespace {

// U+2019 RIGHT SINGLE QUOTATION MARK in GBK: stands in for an apostrophe, which
// would end the literal.
constexpr char kApostropheSubstitute[] = "\xA1\xAF";

// How the walks below see each byte: the first byte of a swap, a lead byte (which
// takes the next byte along, so that nothing is found beginning on a trail byte;
// 0x80, the euro sign, is a character of its own and must not hide what follows
// it) or any other byte.
enum class ByteKind : unsigned char { kOther, kLead, kSwap };

template <size_t N>
std::array<ByteKind, 256> ByteKinds(const char (&swapBytes)[N]) {
  const std::array<bool, 256>& leads = AnsiLeadByteTable();
  std::array<ByteKind, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) kinds[byte] = leads[byte] ? ByteKind::kLead : ByteKind::kOther;
  for (size_t i = 0; i + 1 < N; ++i) kinds[static_cast<unsigned char>(swapBytes[i])] = ByteKind::kSwap;
  return kinds;
}

// Copies the character that begins with c (already read) and moves p past it.
char* CopyCharacter(char c, const char*& p, const char* end, char* out) {
  *out++ = c;
  if (AnsiLeadByteTable()[static_cast<unsigned char>(c)] && p < end) *out++ = *p++;
  return out;
}

// What the literal can hold, in one walk over the text: CR LF pairs become the
// placeholder "{$}", a CR that then begins the text is dropped, "\u" becomes the
// "%u" that unescape() reads and apostrophes become their substitute. Each swap
// is looked for only where a character begins, as replacing one swap after
// another over the whole text would; doing them in one walk gives the same bytes,
// since the swaps begin with different bytes and none puts in what another looks
// for.
std::string PrepareForLiteral(std::string_view text) {
  static const std::array<ByteKind, 256> kinds = ByteKinds("\r\\'");
  std::string prepared(2 * text.size(), '\0');  // an apostrophe's substitute is the longest growth
  char* out = prepared.data();
  const char* p = text.data();
  const char* const end = p + text.size();
  if (text.starts_with('\r') && !text.starts_with("\r\n")) ++p;
  while (p < end) {
    const char c = *p++;
    switch (kinds[static_cast<unsigned char>(c)]) {
      case ByteKind::kOther:
        *out++ = c;
        break;
      case ByteKind::kLead:
        *out++ = c;
        if (p < end) *out++ = *p++;
        break;
      case ByteKind::kSwap:
        if (c == '\'') {
          out = std::copy_n(kApostropheSubstitute, 2, out);
        } else if (c == '\r' && p < end && *p == '\n') {
          out = std::copy_n("{$}", 3, out);
          ++p;
        } else if (c == '\\' && p < end && *p == 'u') {
          out = std::copy_n("%u", 2, out);
          ++p;
        } else {
          out = CopyCharacter(c, p, end, out);
        }
        break;
    }
  }
  prepared.resize(static_cast<size_t>(out - prepared.data()));
  return prepared;
}

// Undoes the swaps that the decoded text still shows, in place and in one walk:
// every "’" becomes an apostrophe, every "{$}" a CR LF pair. Both shorten the
// text, so the walk never writes ahead of what it reads.
void RestoreSwapped(std::string& decoded) {
  static const std::array<ByteKind, 256> kinds = ByteKinds("{\xA1");
  char* out = decoded.data();
  const char* p = decoded.data();
  const char* const end = p + decoded.size();
  while (p < end) {
    const char c = *p++;
    switch (kinds[static_cast<unsigned char>(c)]) {
      case ByteKind::kOther:
        *out++ = c;
        break;
      case ByteKind::kLead:
        *out++ = c;
        if (p < end) *out++ = *p++;
        break;
      case ByteKind::kSwap:
        if (c == kApostropheSubstitute[0] && p < end && *p == kApostropheSubstitute[1]) {
          *out++ = '\'';
          ++p;
        } else if (c == '{' && std::string_view(p, end - p).starts_with("$}")) {
          out = std::copy_n("\r\n", 2, out);
          p += 2;
        } else {
          out = CopyCharacter(c, p, end, out);
        }
        break;
    }
  }
  decoded.resize(static_cast<size_t>(out - decoded.data()));
}

}  // namespace

Text DecodeEscapes(const Text& text) {
  std::optional<std::u16string> literal = EvaluateQuotedLiteral(AnsiToWideByCharacter(PrepareForLiteral(text.View())));
  if (!literal) return Text();
  std::string decoded = WideToAnsiByCharacter(Unescape(std::move(*literal)));
  RestoreSwapped(decoded);
  return Text(decoded);
}
