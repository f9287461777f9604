// What the web request routine needs of the platform: the eight functions of the
// Windows Internet library, in their ANSI forms and with their arguments as the
// library takes them, and the event pump run before each read. The Windows
// implementation binds wininet.dll by name; tests put a recording stand-in here.
#pragma once

#include <cstdint>

using InternetHandle = void*;

class WebPlatform {
 public:
  virtual ~WebPlatform() = default;

  virtual InternetHandle InternetOpenA(const char* agent, uint32_t accessType, const char* proxy,
                                       const char* proxyBypass, uint32_t flags) = 0;
  virtual InternetHandle InternetConnectA(InternetHandle internet, const char* serverName, uint16_t port,
                                          const char* userName, const char* password, uint32_t service,
                                          uint32_t flags, uintptr_t context) = 0;
  virtual InternetHandle HttpOpenRequestA(InternetHandle connection, const char* verb, const char* objectName,
                                          const char* version, const char* referrer,
                                          const char* const* acceptTypes, uint32_t flags,
                                          uintptr_t context) = 0;
  virtual bool InternetSetOptionA(InternetHandle handle, uint32_t option, void* buffer, uint32_t length) = 0;
  virtual bool HttpSendRequestA(InternetHandle request, const char* headers, uint32_t headersLength,
                                const void* optional, uint32_t optionalLength) = 0;
  virtual bool InternetReadFile(InternetHandle file, void* buffer, uint32_t bytesToRead,
                                uint32_t* bytesRead) = 0;
  virtual bool HttpQueryInfoA(InternetHandle request, uint32_t infoLevel, void* buffer, uint32_t* bufferLength,
                              uint32_t* index) = 0;
  virtual bool InternetCloseHandle(InternetHandle handle) = 0;

  // Lets waiting window messages run (the GUI stays responsive during a request).
  virtual void ProcessPendingEvents() = 0;
};
