// UrlHost, UrlPort and UrlPath on any text: the host holds no "/" or ":" and no
// capital letter, the port is the truncated number after the host's colon, the
// path is "/" or a tail of the URL that starts with "/", letter case in the URL
// changes nothing but the path's own case, and a URL put together from plain
// pieces splits back into them.
#include <string>

#include "fuzz/char_walk.h"
#include "fuzz/fuzz_input.h"
#include "web/url.h"

namespace {

// The host-and-port piece, found the way the contract describes it: after
// "http://" (any case) or from the start, up to the first "/" at a character.
std::string_view HostAndPort(std::string_view url) {
  const bool scheme = url.size() >= 7 && FoldAllBytes(url.substr(0, 7)) == "HTTP://";
  const size_t from = scheme ? 7 : 0;
  const int32_t slash = ReferenceFind(url, "/", static_cast<int32_t>(from + 1), false);
  return url.substr(from, slash > 0 ? static_cast<size_t>(slash - 1) - from : std::string_view::npos);
}

int32_t ExpectedPort(std::string_view url) {
  const std::string_view part = HostAndPort(url);
  const int32_t colon = ReferenceFind(part, ":", 1, false);
  return colon > 0 ? TruncateToInt32(TextToNumber(Text(part.substr(colon)))) : 80;
}

// A host that can only be found where it stands: lower-case letters, digits, "."
// and "-", not starting with a letter of "http".
bool IsPlainHost(std::string_view host) {
  if (host.empty() || std::string_view("htp").find(host[0]) != std::string_view::npos) return false;
  for (const char c : host) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t port = input.Byte() << 8 | input.Byte();
  const Text url = input.NextText();
  const Text host = input.NextText();
  const Text path = input.NextText();

  const Text urlHost = UrlHost(url);
  const Text urlPath = UrlPath(url);
  FUZZ_CHECK(FindText(urlHost, "/") == -1 && FindText(urlHost, ":") == -1);
  FUZZ_CHECK(ToLower(urlHost) == urlHost);
  FUZZ_CHECK(UrlPort(url) == ExpectedPort(url.View()));
  FUZZ_CHECK(CharCodeAt(urlPath, 1) == '/');
  FUZZ_CHECK(urlPath == Text("/") || url.View().ends_with(urlPath.View()));

  const Text upper = ToUpper(url);
  FUZZ_CHECK(UrlHost(upper) == urlHost);
  FUZZ_CHECK(UrlPort(upper) == UrlPort(url));
  FUZZ_CHECK(UrlPath(upper) == ToUpper(urlPath));

  if (IsPlainHost(host.View())) {
    const Text composed = JoinText("http://", host, ":", DecimalText(port), "/", path);
    FUZZ_CHECK(UrlHost(composed) == host);
    FUZZ_CHECK(UrlPort(composed) == port);
    FUZZ_CHECK(UrlPath(composed) == JoinText("/", path));
  }
  return 0;
}
