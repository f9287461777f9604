// The URLs that engines are reached at: http:// or https://, a host, an optional
// port and an optional path, e.g. "http://127.0.0.1:11434/v1".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct EngineUrl {
  bool https = false;
  std::string host;  // a name, an IPv4 address or an IPv6 address without brackets
  std::uint16_t port = 0;  // the scheme's default when the URL names none
  std::string path;  // "" or "/..." as written, trailing slash kept

  // "host", "host:port" or "[v6]:port": the Host header, the port left out when default.
  std::string HostHeader() const;
};

// Parses scheme://host[:port][/path]. The scheme is http or https (any case); the host
// is letters, digits, '.' and '-', or an IPv6 address in brackets; the port is 1 to
// 65535. User info ("user:secret@"), a query, a fragment, spaces and control
// characters are refused: an engine's URL is shown in /healthz and /metrics, so it
// must not be able to carry a secret. nullopt when refused.
std::optional<EngineUrl> ParseEngineUrl(std::string_view url);

// `base` + "/" + `endpoint` with exactly one slash between them, whether `base` ends
// with slashes or not and `endpoint` starts with one or not.
std::string JoinUrl(std::string_view base, std::string_view endpoint);
