// The method and header text a web request is sent with. Pure functions, so the
// composition can be checked without the Internet library.
#pragma once

#include "text/text.h"

// "GET" unless the method is a letter-case variant of "POST", which is kept as the
// caller wrote it ("post" is sent as "post"). The empty method is a GET.
Text SettleMethod(const Text& method);

// The caller's header lines completed with the default Accept, Referer (the full
// url) and Accept-Language lines, each added only when its name does not occur
// anywhere in the text (case ignored, plain substring search). Lines are joined
// without a separator, so a caller's text not ending in "\r\n" runs into the next
// line. A POST (a settled method other than "GET") with data also gets
// Content-Type and Content-Length (in bytes) lines, always.
Text CompleteRequestHeaders(const Text& extraHeaders, const Text& url, const Text& settledMethod,
                            const Text& postData);
