#include "translate/request.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fatal.h"
#include "text/ansi_lead_bytes.h"
#include "translate/code_page.h"

namespace {

// Host[:port], a setting of the build.
constexpr std::string_view kServiceHost = TRANSLATOR_SERVICE_HOST;
constexpr std::string_view kClientKey = "Tq7mXw2Rb9LcPz4HnV8kDs3J";

// The ASCII punctuation and TAB, LF, CR; the space is deliberately not escaped.
constexpr bool IsReserved(unsigned char c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// "%" and two uppercase hex digits, also below 16 ("%09").
std::array<char, 3> Escape(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {'%', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// "%XX" for every nonzero byte of the unit's UTF-8 form.
std::string EscapeUnit(std::string_view unit) {
  std::string escaped;
  const ByteSet utf8 = AnsiToUtf8(Text(unit));
  for (const char byte : utf8.View())
    if (byte != '\0') escaped.append(Escape(static_cast<unsigned char>(byte)).data(), 3);
  return escaped;
}

// The escapes of each unit (a byte 0x80-0xFF and, for a lead byte, its trail byte),
// made once per unit value and thread: a long text repeats few distinct characters,
// and a conversion call per character would dominate. A one-byte unit has the key
// of trail 0, which no Text holds.
class UnitEscapes {
 public:
  std::string_view Of(std::string_view unit) {
    const auto lead = static_cast<unsigned char>(unit[0]);
    const auto trail = unit.size() > 1 ? static_cast<unsigned char>(unit[1]) : 0;
    Entry& entry = entries_[(lead - 0x80) << 8 | trail];
    if (!entry.filled) {
      const std::string escaped = EscapeUnit(unit);
      if (escaped.size() > sizeof entry.escaped) {
        overflow_ = escaped;  // longer than any code page 936 unit gives; not kept
        return overflow_;
      }
      escaped.copy(entry.escaped, escaped.size());
      entry.size = static_cast<unsigned char>(escaped.size());
      entry.filled = true;
    }
    return std::string_view(entry.escaped, entry.size);
  }

 private:
  // Two UTF-16 units of at most three UTF-8 bytes each, three characters per byte.
  struct Entry {
    bool filled = false;
    unsigned char size = 0;
    char escaped[18];
  };
  std::array<Entry, 0x8000> entries_{};
  std::string overflow_;
};

UnitEscapes& EscapesOfThisThread() {
  thread_local std::unique_ptr<UnitEscapes> escapes;
  if (!escapes) escapes = std::make_unique<UnitEscapes>();
  return *escapes;
}

}  // namespace

ByteSet AnsiToUtf16(const Text& text) {
  const std::u16string wide = AnsiToWide(text.View());
  const int64_t size = 2 * static_cast<int64_t>(wide.size()) + 2;
  if (size > INT32_MAX) FailOutOfMemory(static_cast<size_t>(size));  // beyond what a ByteSet can count
  ByteSet bytes = BlankBytes(static_cast<int32_t>(size));
  uint8_t* out = bytes.WritableData();
  for (const char16_t unit : wide) {
    *out++ = static_cast<uint8_t>(unit & 0xFF);
    *out++ = static_cast<uint8_t>(unit >> 8);
  }
  return bytes;  // the last two bytes stay zero: the terminating unit
}

ByteSet AnsiToUtf8(const Text& text) {
  // All units, the terminating zero unit too, so the UTF-8 form ends in its zero byte.
  const ByteSet converted = AnsiToUtf16(text);
  const std::string_view utf16 = converted.View();
  std::u16string wide(utf16.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                    static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
  const ByteSet utf8(WideToUtf8(wide));
  return BytesLeft(utf8, FindBytes(utf8, ByteSet{0x00}));
}

Text EncodeUrl(const Text& text) {
  const std::string_view bytes = text.View();
  UnitEscapes& unitEscapes = EscapesOfThisThread();
  TextBuilder encoded;
  encoded.Reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x80) {
      // Each character converts on its own. Only a lead byte of the code page takes
      // the next byte along: 0x80 (the euro sign) and 0xFF stand alone in code page
      // 936, and pairing them would swallow the first byte of the next character
      // and garble the rest of the text ("\x80" "中文" would read as "€?形?").
      const size_t unitSize = IsAnsiLeadByte(byte) ? 2 : 1;
      encoded.Append(unitEscapes.Of(bytes.substr(i, unitSize)));
      i += unitSize;
    } else if (IsReserved(byte)) {
      encoded.Append(std::string_view(Escape(byte).data(), 3));
      ++i;
    } else {
      encoded.Append(static_cast<char>(byte));
      ++i;
    }
  }
  return std::move(encoded).Build();
}

Text BuildRequestUrl(const Text& input) {
  return JoinText("http://", kServiceHost, "/public/2.0/bmt/translate?client_id=", kClientKey, "&q=",
                  EncodeUrl(input), "&from=auto&to=auto");
}
