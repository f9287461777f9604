// EncodeUrl (declared in request.h), table-driven so that a long text encodes at
// close to the speed of writing its result.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/fatal.h"
#include "translate/character_blocks.h"
#include "translate/character_table.h"
#include "translate/request.h"

namespace {

// The ASCII punctuation and TAB, LF, CR; the space is deliberately not escaped.
constexpr bool IsReserved(unsigned char c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// "%" and two uppercase hex digits, also below 16 ("%09").
void AppendEscape(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// What a character becomes. An ASCII byte: itself, or its escape when reserved.
// Any other (a byte 0x80-0xFF and, for a lead byte, its trail byte): converted on
// its own, the escape of every nonzero byte of its UTF-8 form.
std::string EscapeCharacter(std::string_view character) {
  std::string escaped;
  const auto first = static_cast<unsigned char>(character[0]);
  if (first < 0x80) {
    if (IsReserved(first))
      AppendEscape(escaped, first);
    else
      escaped += character[0];
    return escaped;
  }
  const ByteSet utf8 = AnsiToUtf8(Text(character));
  for (const char byte : utf8.View())
    if (byte != '\0') AppendEscape(escaped, static_cast<unsigned char>(byte));
  return escaped;
}

// The escapes of each character, made the first time it comes and kept for the
// thread's life, so they are exactly those of a conversion per character. The key
// is the two bytes where the character begins: the second belongs to it only when
// the first is a lead byte of the code page, and for one at the end of the text it
// is the terminating zero byte. Keying by both bytes whatever the first is spares
// the walk a step per character; the bytes that follow a one-byte character take
// a few more entries. Room for a code page 936 character: one UTF-16 unit of at
// most three UTF-8 bytes, 9 characters escaped.
struct UrlEscapes;
constexpr size_t kRoom = 16;
using CharacterEscapes = CharacterTable<char, kRoom>;

// Writes the escapes of the characters of one block (bytes at `block`, the bits of
// `starts` as ForEachCharacterBlock gives them) to out, which has room for them
// and kRoom bytes more; returns the end of what it wrote. Only a lead byte of the
// code page takes the next byte along: 0x80 (the euro sign) and 0xFF stand alone
// in code page 936, and pairing them would swallow the first byte of the next
// character and garble the rest of the text ("\x80" "中文" would read as "€?形?").
// Compiled on its own, so that its loop keeps what it works on in registers.
[[gnu::noinline]] char* WriteEscapes(CharacterEscapes& escapes, const unsigned char* block, uint64_t starts,
                                     char* out) {
  for (; starts != 0; starts &= starts - 1) {
    const unsigned char* const character = block + std::countr_zero(starts);
    const unsigned key = static_cast<unsigned>(character[0]) << 8 | character[1];
    const std::string_view escaped = escapes.Of(key, [&] {
      const bool pair = AnsiLeadByteTable()[character[0]] && character[1] != 0;
      return EscapeCharacter(std::string_view(reinterpret_cast<const char*>(character), pair ? 2 : 1));
    });
    // A copy of a whole entry beats one of the exact size; what it writes past
    // the escape, the next escape overwrites.
    if (escaped.size() <= kRoom)
      std::memcpy(out, escaped.data(), kRoom);
    else
      std::memcpy(out, escaped.data(), escaped.size());
    out += escaped.size();
  }
  return out;
}

}  // namespace

Text EncodeUrl(const Text& text) {
  // Written first into a buffer with room for the longest result a text of this
  // length can have, then copied once into the result. A byte never converts to
  // more than one UTF-16 unit, nor a unit to more than three UTF-8 bytes, so no
  // character gives more than 9 bytes of escapes per byte (0x80 alone gives
  // "%E2%82%AC"; an ASCII byte at most 3, a double-byte character 9). So the
  // buffer takes 9 bytes per byte of the text, and the result copied out of it at
  // most as much again; one walk over the text is quicker than two.
  CharacterEscapes& escapes = TableOfThisThread<UrlEscapes, char, kRoom>();
  const uint64_t room = 9 * static_cast<uint64_t>(TextLength(text)) + kRoom;
  if (room > SIZE_MAX) FailOutOfMemory(SIZE_MAX);
  const std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(room)]);
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.CString());  // zero-terminated
  char* end = buffer.get();
  ForEachCharacterBlock(text.View(), [&](size_t base, uint64_t starts) {
    end = WriteEscapes(escapes, bytes + base, starts, end);
  });
  const size_t size = static_cast<size_t>(end - buffer.get());
  if (size > INT32_MAX) FailOutOfMemory(size);  // beyond what a Text can count
  return Text(std::string_view(buffer.get(), size));
}
