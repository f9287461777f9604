// Cuts the pieces the request routine needs out of a URL. These are not a URL
// grammar: a few text searches decide them, so unusual URLs give predictable (if
// odd) pieces, e.g. "https://host/x" gives host "https", port 0, path "//host/x".
// Every input, the empty text included, yields a value.
#pragma once

#include <cstdint>
#include <optional>

#include "text/text.h"

// The host before any ":port", ASCII letters lowered. Empty for "http:///x".
Text UrlHost(const Text& url);
// The number after the host's first ":" (truncated toward zero, low 32 bits), 80
// when the host names no port, 0 when the port text is not a number.
int32_t UrlPort(const Text& url);
// The port to connect to: the same number, but whole, before any cut to 32 bits;
// none when it is not a port (below 0 or beyond 65535), so that ":4294967376",
// whose low 32 bits are 80, reaches no port at all. 0 is kept: the Internet
// library takes it for the service's default port.
std::optional<uint16_t> UrlConnectionPort(const Text& url);
// From the first "/" at or after the host's first occurrence (searched
// case-insensitively from byte 1, so a host like "p" matches inside "http://") to
// the end, query included; "/" when there is none.
Text UrlPath(const Text& url);
