// The code-page seam without Windows: the ANSI code page is GBK (code page 936).
// Well-formed double-byte characters go through iconv's CP936 one at a time, so a
// bad sequence costs only itself; the rest follows what Windows does with code
// page 936 when no flags are given.
#include <iconv.h>

#include <array>
#include <vector>

#include "platform/fatal.h"
#include "translate/code_page.h"

namespace {

constexpr char16_t kReplacement = u'?';

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) FailFatally("iconv cannot convert between CP936 and UTF-16LE");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of in, or returns false and leaves the converter ready again.
  bool Convert(std::string_view in, char* out, size_t outSize, size_t& written) {
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out;
    size_t outLeft = outSize;
    const bool ok = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    if (!ok) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    written = outSize - outLeft;
    return ok;
  }

 private:
  iconv_t cd_;
};

// iconv descriptors carry state, so each thread keeps its own pair.
Converter& GbkToUtf16() {
  thread_local Converter converter("UTF-16LE", "CP936");
  return converter;
}
Converter& Utf16ToGbk() {
  thread_local Converter converter("CP936", "UTF-16LE");
  return converter;
}

// Converts one double-byte cell; false when iconv's GBK table has no character for it.
bool ConvertCell(char lead, char trail, char16_t& wide) {
  const char in[2] = {lead, trail};
  char out[4];
  size_t written = 0;
  if (!GbkToUtf16().Convert(std::string_view(in, 2), out, sizeof out, written) || written != 2) return false;
  wide = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
  return true;
}

bool IsValidCell(unsigned lead, unsigned trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Code page 936 gives every well-formed cell that GBK leaves unassigned a
// private-use character, counting up from U+E000: first through the user-defined
// areas AAA1-AFFE, F8A1-FEFE and A140-A7A0, then through the remaining gaps in
// code order. iconv leaves exactly those cells out, so its gaps give the numbering.
class PrivateUseCells {
 public:
  static const PrivateUseCells& Get() {
    static const PrivateUseCells cells;
    return cells;
  }

  // The private-use character of a cell, or 0 when the cell has none.
  char16_t CharacterOf(unsigned lead, unsigned trail) const { return characters_[(lead - 0x80) << 8 | trail]; }

  // The cell of a private-use character as two bytes, or "" when it has none.
  std::string_view CellOf(char16_t character) const {
    const size_t index = character - kFirst;
    if (character < kFirst || index >= cells_.size()) return {};
    return std::string_view(cells_[index].data(), 2);
  }

 private:
  static constexpr char16_t kFirst = u'\uE000';

  static int Area(unsigned lead, unsigned trail) {
    if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1) return 0;
    if (lead >= 0xF8 && trail >= 0xA1) return 1;
    if (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0) return 2;
    return 3;
  }

  PrivateUseCells() {
    for (int area = 0; area < 4; ++area) {
      for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
          char16_t assigned;
          if (!IsValidCell(lead, trail) || Area(lead, trail) != area ||
              ConvertCell(static_cast<char>(lead), static_cast<char>(trail), assigned))
            continue;
          characters_[(lead - 0x80) << 8 | trail] = static_cast<char16_t>(kFirst + cells_.size());
          cells_.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
      }
    }
  }

  std::array<char16_t, 0x8000> characters_{};  // by (lead - 0x80) << 8 | trail
  std::vector<std::array<char, 2>> cells_;      // by character - U+E000
};

char16_t DoubleByteToWide(char lead, char trail) {
  char16_t wide;
  if (ConvertCell(lead, trail, wide)) return wide;
  const auto leadByte = static_cast<unsigned char>(lead);
  const auto trailByte = static_cast<unsigned char>(trail);
  if (!IsValidCell(leadByte, trailByte)) return kReplacement;
  const char16_t privateUse = PrivateUseCells::Get().CharacterOf(leadByte, trailByte);
  return privateUse ? privateUse : kReplacement;
}

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string wide;
  wide.reserve(ansi.size());
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto byte = static_cast<unsigned char>(ansi[i]);
    if (byte < 0x80) {
      wide += static_cast<char16_t>(byte);
    } else if (byte == 0x80) {
      wide += u'\u20AC';  // code page 936 keeps the euro sign as a single byte
    } else if (byte == 0xFF) {
      wide += u'\uF8F5';  // and gives 0xFF a private-use character of its own
    } else if (i + 1 < ansi.size() && ansi[i + 1] != '\0') {
      // A lead byte takes the next byte with it, valid pair or not; a bad pair is
      // one '?', as Windows reads it.
      wide += DoubleByteToWide(ansi[i], ansi[i + 1]);
      ++i;
    } else {
      wide += kReplacement;  // a lead byte with nothing after it
    }
  }
  return wide;
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string utf8;
  utf8.reserve(wide.size() * 3);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = wide[i];
    const bool pairs = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                       wide[i + 1] <= 0xDFFF;
    if (pairs) {
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(utf8, IsSurrogate(unit) ? U'\uFFFD' : unit);
    }
  }
  return utf8;
}

std::string WideToAnsi(std::u16string_view wide) {
  std::string ansi;
  ansi.reserve(wide.size() * 2);
  for (const char16_t unit : wide) {
    if (unit == u'\0') break;
    if (unit < 0x80) {
      ansi += static_cast<char>(unit);
      continue;
    }
    // Each unit on its own: code page 936 has no four-byte forms, so a surrogate
    // (even one of a pair) has no mapping and becomes '?', as on Windows.
    const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    char out[4];
    size_t written = 0;
    if (!IsSurrogate(unit) && Utf16ToGbk().Convert(std::string_view(in, 2), out, sizeof out, written))
      ansi.append(out, written);
    else if (unit == u'\uF8F5')
      ansi += '\xFF';
    else if (const std::string_view cell = PrivateUseCells::Get().CellOf(unit); !cell.empty())
      ansi += cell;
    else
      ansi += static_cast<char>(kReplacement);
  }
  return ansi;
}
