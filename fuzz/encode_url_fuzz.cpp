// EncodeUrl: the result holds only unreserved ASCII and "%XX" escapes with two
// uppercase hex digits, and percent-decoding it gives the text's UTF-8 form, which
// converts back to the text when it is well-formed in the code page. The encoded text cannot
// move the request elsewhere: host, port and the path's start stay put.
#include <optional>
#include <string>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"
#include "translate/code_page.h"
#include "translate/request.h"
#include "web/url.h"

namespace {

bool IsReserved(unsigned char c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The bytes the escapes stand for; nullopt when a byte stands raw that may not
// (reserved, 0x80 or above) or a "%" is not followed by two uppercase hex digits.
std::optional<std::string> PercentDecode(std::string_view encoded) {
  std::string bytes;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    if (c == '%') {
      if (encoded.size() - i < 3 || !IsUpperHexDigit(encoded[i + 1]) || !IsUpperHexDigit(encoded[i + 2]))
        return std::nullopt;
      bytes += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    } else if (IsReserved(c) || c >= 0x80) {
      return std::nullopt;
    } else {
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

// UTF-8 of the basic plane (all that GBK reaches) to UTF-16; nullopt otherwise.
std::optional<std::u16string> Utf8ToWide(std::string_view utf8) {
  std::u16string wide;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
    if (length == 0 || utf8.size() - i < length) return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    wide += static_cast<char16_t>(code);
    i += length;
  }
  return wide;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const Text text = input.NextText();

  const Text encoded = EncodeUrl(text);
  const std::optional<std::string> decoded = PercentDecode(encoded.View());
  FUZZ_CHECK(decoded);
  if (IsWellFormedAnsi(text.View())) {
    const std::u16string wide = AnsiToWide(text.View());
    FUZZ_CHECK(*decoded == WideToUtf8(wide));  // unit by unit as for the whole text
    const std::optional<std::u16string> back = Utf8ToWide(*decoded);
    FUZZ_CHECK(back && *back == wide);
    FUZZ_CHECK(WideToAnsi(*back) == text.View());
  }

  const Text url = BuildRequestUrl(text);
  const Text emptyUrl = BuildRequestUrl(Text());
  FUZZ_CHECK(UrlHost(url) == UrlHost(emptyUrl) && UrlPort(url) == UrlPort(emptyUrl));
  const Text path = UrlPath(url);
  FUZZ_CHECK(path.View().starts_with("/public/2.0/bmt/translate?client_id="));
  FUZZ_CHECK(path.View().ends_with(JoinText("&q=", encoded, "&from=auto&to=auto").View()));
  return 0;
}
