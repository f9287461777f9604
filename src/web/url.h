// Cuts the pieces the request routine needs out of a URL. These are not a URL
// grammar: a few text searches decide them, so unusual URLs give predictable (if
// odd) pieces, e.g. "https://host/x" gives host "https", port 0, path "//host/x".
// Every input, the empty text included, yields a value.
#pragma once

#include <cstdint>

#include "text/text.h"

// The host before any ":port", ASCII letters lowered. Empty for "http:///x".
Text UrlHost(const Text& url);
// The number after the host's first ":" (truncated toward zero, low 32 bits), 80
// when the host names no port, 0 when the port text is not a number.
int32_t UrlPort(const Text& url);
// From the first "/" at or after the host's first occurrence (searched
// case-insensitively from byte 1, so a host like "p" matches inside "http://") to
// the end, query included; "/" when there is none.
Text UrlPath(const Text& url);
