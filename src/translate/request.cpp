#include "translate/request.h"

#include <cstdint>
#include <string>

#include "platform/fatal.h"
#include "translate/code_page.h"

namespace {

// Host[:port], a setting of the build.
constexpr std::string_view kServiceHost = TRANSLATOR_SERVICE_HOST;
constexpr std::string_view kClientKey = "Tq7mXw2Rb9LcPz4HnV8kDs3J";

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

Text BuildRequestUrl(const Text& input) {
  return JoinText("http://", kServiceHost, "/public/2.0/bmt/translate?client_id=", kClientKey, "&q=",
                  EncodeUrl(input), "&from=auto&to=auto");
}
