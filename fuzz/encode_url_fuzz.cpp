// EncodeUrl: the same bytes as the encoding done step by step as its contract
// reads (each character converted on its own); the result holds only unreserved
// ASCII and "%XX" escapes with two uppercase hex digits, and percent-decoding it gives the text's UTF-8 form, which
// converts back to the text when it is well-formed in the code page. ASCII text
// encodes byte for byte as the rule says, and in any text every unreserved ASCII
// character outside a double-byte character stands raw, in order. The encoded text
// cannot move the request elsewhere: host, port and the path's start stay put.
#include <algorithm>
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

// "%" and two uppercase hex digits.
std::string EscapeOf(unsigned char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {'%', kDigits[c >> 4], kDigits[c & 0x0F]};
}

// The rule for text of bytes 0x01-0x7F: a reserved byte is escaped, every other
// byte (letters, digits, the space, other control characters) is copied.
std::string EncodeAscii(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    encoded += IsReserved(byte) ? EscapeOf(byte) : std::string(1, c);
  }
  return encoded;
}

// The bytes of the result that stand outside escapes, in order.
std::string RawBytes(std::string_view encoded) {
  std::string raw;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%')
      i += 2;
    else
      raw += encoded[i];
  }
  return raw;
}

// The unreserved ASCII characters of the text, in order, that stand on their own:
// a lead byte of the code page (0x81-0xFE) takes the byte after it, whatever it
// is, into its character; 0x80 and 0xFF are characters of one byte.
std::string UnreservedSingleBytes(std::string_view text) {
  std::string kept;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x81 && byte <= 0xFE)
      ++i;
    else if (byte < 0x80 && !IsReserved(byte))
      kept += text[i];
  }
  return kept;
}

// The encoding step by step: a reserved ASCII byte escaped, any other copied; a
// byte 0x80-0xFF, with the byte after it when it is a lead byte of the code page
// (0x81-0xFE), converted on its own and every nonzero byte of its UTF-8 form
// escaped.
std::string EncodeStepByStep(std::string_view text) {
  std::string encoded;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      encoded += IsReserved(byte) ? EscapeOf(byte) : std::string(1, text[i]);
      ++i;
      continue;
    }
    const size_t length = byte >= 0x81 && byte <= 0xFE && i + 1 < text.size() ? 2 : 1;
    const ByteSet utf8 = AnsiToUtf8(Text(text.substr(i, length)));
    for (const char byte : utf8.View())
      if (byte != '\0') encoded += EscapeOf(static_cast<unsigned char>(byte));
    i += length;
  }
  return encoded;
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
  FUZZ_CHECK(encoded.View() == EncodeStepByStep(text.View()));
  const std::optional<std::string> decoded = PercentDecode(encoded.View());
  FUZZ_CHECK(decoded);
  // Escapes and reserved bytes already checked, the raw bytes are exactly the
  // unreserved single-byte characters: none escaped, dropped or swallowed by a unit.
  FUZZ_CHECK(RawBytes(encoded.View()) == UnreservedSingleBytes(text.View()));
  if (std::ranges::all_of(text.View(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    FUZZ_CHECK(encoded.View() == EncodeAscii(text.View()));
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
