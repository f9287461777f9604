#include "translate/character_conversions.h"

#include "translate/character_blocks.h"
#include "translate/character_table.h"
#include "translate/code_page.h"

namespace {

// The two tables. Their room: natively and in code page 936 a character is one
// UTF-16 unit, and a unit one or two bytes.
struct WideOfAnsi;
struct AnsiOfWide;

// Appends what did not fit an entry's room, and keeps room for `more` units after
// it, as many as the rest of the input gives when each of its elements gives one.
template <class String, class View>
void AppendLong(String& out, size_t& size, View result, size_t more) {
  if (out.size() < size + result.size() + more) out.resize(size + result.size() + more);
  result.copy(out.data() + size, result.size());
  size += result.size();
}

}  // namespace

std::u16string AnsiToWideByCharacter(const std::string& ansi) {
  auto& table = TableOfThisThread<WideOfAnsi, char16_t, 1>();
  const std::array<bool, 256>& leads = AnsiLeadByteTable();
  std::u16string wide(ansi.size(), u'\0');  // a unit per byte at most, as a rule
  char16_t* out = wide.data();
  const auto* p = reinterpret_cast<const unsigned char*>(ansi.c_str());
  const auto* const end = p + ansi.size();
  while (p < end) {
    // A lead byte at the end meets the terminating zero byte: a character of its own.
    const unsigned char second = leads[p[0]] ? p[1] : 0;
    const size_t length = second != 0 ? 2 : 1;
    const std::u16string_view units = table.Of(p[0] << 8 | second, [&] {
      return AnsiToWide(std::string_view(reinterpret_cast<const char*>(p), length));
    });
    p += length;
    if (units.size() == 1) {
      *out++ = units[0];
    } else {
      size_t size = static_cast<size_t>(out - wide.data());
      AppendLong(wide, size, units, static_cast<size_t>(end - p));
      out = wide.data() + size;
    }
  }
  wide.resize(static_cast<size_t>(out - wide.data()));
  return wide;
}

std::string WideToAnsiByCharacter(std::u16string_view wide) {
  auto& table = TableOfThisThread<AnsiOfWide, char, 2>();
  std::string ansi(2 * wide.size(), '\0');  // two bytes per unit at most, as a rule
  char* out = ansi.data();
  const char16_t* p = wide.data();
  const char16_t* const end = p + wide.size();
  while (p < end && *p != u'\0') {
    const std::string_view bytes = table.Of(*p, [&] { return WideToAnsi(std::u16string_view(p, 1)); });
    ++p;
    if (bytes.size() <= 2) {
      // Both bytes of the entry, a copy of fixed size: when the unit gives one
      // byte, the next overwrites the second. Each unit so far has left room for two.
      out[0] = bytes.data()[0];
      out[1] = bytes.data()[1];
      out += bytes.size();
    } else {
      size_t size = static_cast<size_t>(out - ansi.data());
      AppendLong(ansi, size, bytes, 2 * static_cast<size_t>(end - p));
      out = ansi.data() + size;
    }
  }
  ansi.resize(static_cast<size_t>(out - ansi.data()));
  return ansi;
}
