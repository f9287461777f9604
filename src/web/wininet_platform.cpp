// The web request routine over wininet.dll, whose functions are bound by name at
// their first call, on purpose: the program does not link the library, so it
// starts without it and a missing function stops it only when a request needs it,
// with a box that names the function (docs/DESIGN.md).
#include <windows.h>

#include "platform/bound_function.h"
#include "platform/pending_events.h"
#include "web/visit_web_page.h"
#include "web/wininet_functions.h"

namespace {

class WinInetPlatform final : public WebPlatform {
 public:
  InternetHandle InternetOpenA(const char* agent, uint32_t accessType, const char* proxy, const char* proxyBypass,
                               uint32_t flags) override {
    return open_.Get()(agent, accessType, proxy, proxyBypass, flags);
  }
  InternetHandle InternetConnectA(InternetHandle internet, const char* serverName, uint16_t port,
                                  const char* userName, const char* password, uint32_t service, uint32_t flags,
                                  uintptr_t context) override {
    return connect_.Get()(internet, serverName, port, userName, password, service, flags, context);
  }
  InternetHandle HttpOpenRequestA(InternetHandle connection, const char* verb, const char* objectName,
                                  const char* version, const char* referrer, const char* const* acceptTypes,
                                  uint32_t flags, uintptr_t context) override {
    return openRequest_.Get()(connection, verb, objectName, version, referrer, const_cast<LPCSTR*>(acceptTypes),
                              flags, context);
  }
  bool InternetSetOptionA(InternetHandle handle, uint32_t option, void* buffer, uint32_t length) override {
    return setOption_.Get()(handle, option, buffer, length);
  }
  bool HttpSendRequestA(InternetHandle request, const char* headers, uint32_t headersLength, const void* optional,
                        uint32_t optionalLength) override {
    return sendRequest_.Get()(request, headers, headersLength, const_cast<void*>(optional), optionalLength);
  }
  bool InternetReadFile(InternetHandle file, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead) override {
    DWORD read = 0;
    BOOL ok = readFile_.Get()(file, buffer, bytesToRead, &read);
    *bytesRead = read;
    return ok;
  }
  bool HttpQueryInfoA(InternetHandle request, uint32_t infoLevel, void* buffer, uint32_t* bufferLength,
                      uint32_t* index) override {
    DWORD length = *bufferLength;
    DWORD indexValue = index ? *index : 0;
    BOOL ok = queryInfo_.Get()(request, infoLevel, buffer, &length, index ? &indexValue : nullptr);
    *bufferLength = length;
    if (index) *index = indexValue;
    return ok;
  }
  bool InternetCloseHandle(InternetHandle handle) override { return closeHandle_.Get()(handle); }
  void ProcessPendingEvents() override { ::ProcessPendingEvents(); }

 private:
  BoundFunction<InternetOpenAFn> open_{kWinInet, "InternetOpenA"};
  BoundFunction<InternetConnectAFn> connect_{kWinInet, "InternetConnectA"};
  BoundFunction<HttpOpenRequestAFn> openRequest_{kWinInet, "HttpOpenRequestA"};
  BoundFunction<InternetSetOptionAFn> setOption_{kWinInet, "InternetSetOptionA"};
  BoundFunction<HttpSendRequestAFn> sendRequest_{kWinInet, "HttpSendRequestA"};
  BoundFunction<InternetReadFileFn> readFile_{kWinInet, "InternetReadFile"};
  BoundFunction<HttpQueryInfoAFn> queryInfo_{kWinInet, "HttpQueryInfoA"};
  BoundFunction<InternetCloseHandleFn> closeHandle_{kWinInet, "InternetCloseHandle"};
};

}  // namespace

Text VisitWebPage(const Text& url, Text* method, const Text* proxy, Text* extraHeaders, const Text* postData,
                  Text* rawHeaders) {
  // One binding for the whole run.
  static WinInetPlatform winInet;
  return VisitWebPageThrough(winInet, url, method, proxy, extraHeaders, postData, rawHeaders);
}
