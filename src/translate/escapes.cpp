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

// How a walk below sees each byte: the first byte of one of its swaps, a lead
// byte of the code page, or any other byte.
enum class ByteKind : unsigned char { kOther, kLead, kSwap };

std::array<ByteKind, 256> ByteKinds(std::string_view swapStarts) {
  const std::array<bool, 256>& leads = AnsiLeadByteTable();
  std::array<ByteKind, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) kinds[byte] = leads[byte] ? ByteKind::kLead : ByteKind::kOther;
  for (const char c : swapStarts) kinds[static_cast<unsigned char>(c)] = ByteKind::kSwap;
  return kinds;
}

// Copies the text's characters to out and returns the end of what it wrote,
// except that where a character begins with a swap's first byte, swap(c, p, out)
// may write a swap instead: given that byte c, already read, it moves p past what
// it replaces and out past what it writes, and says whether it did. Swaps are
// looked for only where a character begins: a lead byte takes the next byte
// along, so nothing is found on a trail byte (and 0x80, the euro sign, is a
// character of its own that must not hide what follows it).
template <class Swap>
char* CopySwapping(std::string_view text, char* out, const std::array<ByteKind, 256>& kinds, Swap swap) {
  const std::array<bool, 256>& leads = AnsiLeadByteTable();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char c = *p++;
    switch (kinds[static_cast<unsigned char>(c)]) {
      case ByteKind::kOther:
        *out++ = c;
        break;
      case ByteKind::kSwap:
        if (swap(c, p, out)) break;
        [[fallthrough]];
      case ByteKind::kLead:
        *out++ = c;
        if (leads[static_cast<unsigned char>(c)] && p < end) *out++ = *p++;
        break;
    }
  }
  return out;
}

// Whether the text at p, up to end, begins with `what`; if so, moves p past it.
bool Skip(const char*& p, const char* end, std::string_view what) {
  if (!std::string_view(p, static_cast<size_t>(end - p)).starts_with(what)) return false;
  p += what.size();
  return true;
}

// What the literal can hold, in one walk over the text: CR LF pairs become the
// placeholder "{$}", a CR that then begins the text is dropped, "\u" becomes the
// "%u" that unescape() reads and apostrophes become their substitute. Doing the
// swaps in one walk gives the bytes of doing them one after another over the
// whole text: they begin with different bytes, and none puts in what another
// looks for.
std::string PrepareForLiteral(std::string_view text) {
  static const std::array<ByteKind, 256> kinds = ByteKinds("\r\\'");
  if (text.starts_with('\r') && !text.starts_with("\r\n")) text.remove_prefix(1);
  std::string prepared(2 * text.size(), '\0');  // an apostrophe's substitute is the longest growth
  const char* const end = text.data() + text.size();
  char* const written = CopySwapping(text, prepared.data(), kinds, [end](char c, const char*& p, char*& out) {
    if (c == '\'') {
      out = std::copy_n(kApostropheSubstitute, 2, out);
    } else if (c == '\r' && Skip(p, end, "\n")) {
      out = std::copy_n("{$}", 3, out);
    } else if (c == '\\' && Skip(p, end, "u")) {
      out = std::copy_n("%u", 2, out);
    } else {
      return false;
    }
    return true;
  });
  prepared.resize(static_cast<size_t>(written - prepared.data()));
  return prepared;
}

// Undoes the swaps that the decoded text still shows, in place and in one walk:
// every "’" becomes an apostrophe, every "{$}" a CR LF pair. Both shorten the
// text, so the walk never writes ahead of what it reads.
void RestoreSwapped(std::string& decoded) {
  static const std::array<ByteKind, 256> kinds = ByteKinds("{\xA1");  // the substitute begins with A1
  const char* const end = decoded.data() + decoded.size();
  char* const written = CopySwapping(decoded, decoded.data(), kinds, [end](char c, const char*& p, char*& out) {
    if (c == kApostropheSubstitute[0] && Skip(p, end, kApostropheSubstitute + 1)) {
      *out++ = '\'';
    } else if (c == '{' && Skip(p, end, "$}")) {
      out = std::copy_n("\r\n", 2, out);
    } else {
      return false;
    }
    return true;
  });
  decoded.resize(static_cast<size_t>(written - decoded.data()));
}

}  // namespace

Text DecodeEscapes(const Text& text) {
  std::optional<std::u16string> literal = EvaluateQuotedLiteral(AnsiToWideByCharacter(PrepareForLiteral(text.View())));
  if (!literal) return Text();
  std::string decoded = WideToAnsiByCharacter(Unescape(std::move(*literal)));
  RestoreSwapped(decoded);
  return Text(decoded);
}
