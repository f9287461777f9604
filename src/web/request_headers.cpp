#include "web/request_headers.h"

namespace {

// Old on purpose: the request the service has always received (docs/DESIGN.md).
constexpr const char* kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

bool Mentions(const Text& headers, const char* name) { return FindText(headers, name, 1, true) != -1; }

}  // namespace

Text SettleMethod(const Text& method) {
  return ToUpper(method) == Text("POST") ? method : Text("GET");
}

Text CompleteRequestHeaders(const Text& extraHeaders, const Text& url, const Text& settledMethod,
                            const Text& postData) {
  Text headers = extraHeaders;
  if (!Mentions(headers, "Accept: ")) headers = JoinText(headers, kAcceptLine);
  if (!Mentions(headers, "Referer: ")) headers = JoinText(headers, "Referer: ", url, "\r\n");
  if (!Mentions(headers, "Accept-Language: ")) headers = JoinText(headers, "Accept-Language: zh-cn\r\n");
  if (settledMethod != Text("GET") && !postData.Empty()) {
    headers = JoinText(headers, "Content-Type: application/x-www-form-urlencoded\r\n", "Content-Length: ",
                       DecimalText(TextLength(postData)), "\r\n");
  }
  return headers;
}
