#include "web/url.h"

namespace {

const Text kScheme("http://");

// The piece between the scheme (when present) and the first "/" after it.
Text HostAndPort(const Text& url) {
  if (CompareText(TextLeft(url, 7), kScheme, false) == 0) {
    int32_t slash = FindText(url, "/", 8, true);
    return slash > 0 ? TextMid(url, 8, slash - 8) : ReplaceAt(url, 1, 7);
  }
  int32_t slash = FindText(url, "/", 1, true);
  return slash > 0 ? TextLeft(url, slash - 1) : url;
}

// After the host's first ":"; "80" when the host names no port.
Text PortText(const Text& url) {
  Text part = HostAndPort(url);
  int32_t colon = FindText(part, ":", 1, true);
  return colon > 0 ? TextRight(part, TextLength(part) - colon) : Text("80");
}

}  // namespace

Text UrlHost(const Text& url) {
  Text part = HostAndPort(url);
  int32_t colon = FindText(part, ":", 1, true);
  if (colon > 0) part = TextLeft(part, colon - 1);
  return ToLower(part);
}

int32_t UrlPort(const Text& url) { return TruncateToInt32(TextToNumber(PortText(url))); }

std::optional<uint16_t> UrlConnectionPort(const Text& url) {
  const int64_t port = TruncateToInt64(TextToNumber(PortText(url)));
  if (port < 0 || port > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(port);
}

Text UrlPath(const Text& url) {
  int32_t host = FindText(url, UrlHost(url), 1, true);
  int32_t slash = FindText(url, "/", host, true);
  if (slash <= 0) return Text("/");
  return TextRight(url, TextLength(url) - slash + 1);
}
