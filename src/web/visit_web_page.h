// Fetches one URL over HTTP and returns the reply body, up to its first zero byte,
// whatever the HTTP status. Failure to open, connect or request gives the empty
// text; a failed send or read gives the body read so far (usually empty). Runs on
// the GUI thread and lets waiting window messages run before each read.
//
//   method        in/out: "GET" unless a letter-case variant of "POST"; on return
//                 the method used (unchanged when the connection failed).
//   proxy         when given (even empty), the request goes through "http=" + proxy.
//   extraHeaders  in/out: the caller's header lines, each ending in "\r\n"; on
//                 return the complete header text sent.
//   postData      the request body, sent only with a POST.
//   rawHeaders    out: the reply's raw header block (CRLF lines); 1024 spaces when
//                 the block does not fit in 1024 bytes with its terminating zero.
#pragma once

#include "text/text.h"
#include "web/web_platform.h"

Text VisitWebPageThrough(WebPlatform& platform, const Text& url, Text* method = nullptr,
                         const Text* proxy = nullptr, Text* extraHeaders = nullptr,
                         const Text* postData = nullptr, Text* rawHeaders = nullptr);

// The same through the Windows Internet library, bound by name (Windows only).
Text VisitWebPage(const Text& url, Text* method = nullptr, const Text* proxy = nullptr,
                  Text* extraHeaders = nullptr, const Text* postData = nullptr, Text* rawHeaders = nullptr);
