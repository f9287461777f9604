#include "web/visit_web_page.h"

#include <algorithm>
#include <optional>
#include <string>

#include "web/request_headers.h"
#include "web/url.h"

namespace {

// The library's own constant values, under their names.
constexpr uint32_t INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr uint32_t INTERNET_OPEN_TYPE_PROXY = 3;
constexpr uint32_t INTERNET_SERVICE_HTTP = 3;
constexpr uint32_t INTERNET_FLAG_RELOAD = 0x80000000;
constexpr uint32_t INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr uint32_t INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT = 6;
constexpr uint32_t INTERNET_OPTION_CONTROL_SEND_TIMEOUT = 5;
constexpr uint32_t HTTP_QUERY_RAW_HEADERS_CRLF = 22;

// Old on purpose, like the Accept list (request_headers.cpp): the request is the
// one the service has always received (docs/DESIGN.md, "Kept on purpose").
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr uint32_t kTimeoutMs = 18000;
constexpr int32_t kReadSize = 512;
constexpr int32_t kRawHeaderBufferSize = 1024;

// Reads the reply to its end, 512 bytes at a time. The result keeps the bytes
// before the first zero byte; the builder grows geometrically, so reading stays
// linear in the reply size.
Text ReadBody(WebPlatform& platform, InternetHandle request) {
  TextBuilder body;
  bool zeroSeen = false;
  int32_t count = 1;
  while (count > 0) {
    char buffer[kReadSize] = {};
    platform.ProcessPendingEvents();
    uint32_t read = 0;
    platform.InternetReadFile(request, buffer, kReadSize, &read);
    count = static_cast<int32_t>(read);
    // A count beyond the buffer cannot be trusted past the buffer's end.
    std::string_view piece(buffer, static_cast<size_t>(std::clamp(count, 0, kReadSize)));
    if (zeroSeen) continue;
    body.Append(piece);
    zeroSeen = piece.find('\0') != std::string_view::npos;
  }
  return std::move(body).Build();
}

Text QueryRawHeaders(WebPlatform& platform, InternetHandle request) {
  // A failed query leaves the buffer as made: 1024 spaces.
  std::string buffer(kRawHeaderBufferSize, ' ');
  uint32_t length = kRawHeaderBufferSize;
  platform.HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr);
  return Text(std::string_view(buffer.c_str()));
}

}  // namespace

Text VisitWebPageThrough(WebPlatform& platform, const Text& url, Text* method, const Text* proxy,
                         Text* extraHeaders, const Text* postData, Text* rawHeaders) {
  Text proxyList = proxy ? JoinText("http=", *proxy) : Text();
  InternetHandle internet =
      platform.InternetOpenA(kUserAgent, proxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT,
                             proxyList.CString(), "", 0);
  if (!internet) return Text();

  // A number that is no port would be cut to one and reach some other service;
  // such a URL fails like an unreachable server.
  Text host = UrlHost(url);
  std::optional<uint16_t> port = UrlConnectionPort(url);
  InternetHandle connection =
      port ? platform.InternetConnectA(internet, host.PointerOrNull(), *port, "", "", INTERNET_SERVICE_HTTP, 0, 0)
           : nullptr;
  if (!connection) {
    platform.InternetCloseHandle(internet);
    return Text();
  }

  Text settledMethod = SettleMethod(method ? *method : Text());
  if (method) *method = settledMethod;
  Text path = UrlPath(url);
  InternetHandle request = platform.HttpOpenRequestA(connection, settledMethod.CString(), path.CString(),
                                                     "HTTP/1.1", nullptr, nullptr, INTERNET_FLAG_RELOAD, 0);
  if (!request) {
    platform.InternetCloseHandle(internet);
    platform.InternetCloseHandle(connection);
    return Text();
  }

  for (uint32_t option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT,
                          INTERNET_OPTION_CONTROL_SEND_TIMEOUT}) {
    uint32_t timeout = kTimeoutMs;
    platform.InternetSetOptionA(request, option, &timeout, sizeof timeout);
  }

  Text body = postData ? *postData : Text();
  Text headers = CompleteRequestHeaders(extraHeaders ? *extraHeaders : Text(), url, settledMethod, body);
  if (extraHeaders) *extraHeaders = headers;
  if (settledMethod == Text("GET")) body = Text();
  platform.HttpSendRequestA(request, headers.CString(), static_cast<uint32_t>(TextLength(headers)),
                            body.PointerOrNull(), static_cast<uint32_t>(TextLength(body)));

  Text reply = ReadBody(platform, request);
  if (rawHeaders) *rawHeaders = QueryRawHeaders(platform, request);

  // Each parent before its child, on purpose: the order the library has always
  // been given (docs/DESIGN.md).
  platform.InternetCloseHandle(internet);
  platform.InternetCloseHandle(connection);
  platform.InternetCloseHandle(request);
  return reply;
}
