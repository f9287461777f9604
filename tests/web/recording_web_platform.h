// A stand-in for the Internet library that records every call with its arguments
// and plays back scripted results, so the request routine's call sequence can be
// checked without a network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "web/web_platform.h"

class RecordingWebPlatform final : public WebPlatform {
 public:
  struct Read {
    uint32_t count;     // what the read reports
    std::string bytes;  // what it puts into the buffer
  };

  // Scripted behaviour.
  bool openFails = false;
  bool connectFails = false;
  bool requestFails = false;
  std::vector<Read> reads;                 // after these, reads report 0
  std::optional<std::string> rawHeaders;   // the block the query gives, when it fits

  std::vector<std::string> calls;

  InternetHandle InternetOpenA(const char* agent, uint32_t accessType, const char* proxy, const char* proxyBypass,
                               uint32_t flags) override;
  InternetHandle InternetConnectA(InternetHandle internet, const char* serverName, uint16_t port,
                                  const char* userName, const char* password, uint32_t service, uint32_t flags,
                                  uintptr_t context) override;
  InternetHandle HttpOpenRequestA(InternetHandle connection, const char* verb, const char* objectName,
                                  const char* version, const char* referrer, const char* const* acceptTypes,
                                  uint32_t flags, uintptr_t context) override;
  bool InternetSetOptionA(InternetHandle handle, uint32_t option, void* buffer, uint32_t length) override;
  bool HttpSendRequestA(InternetHandle request, const char* headers, uint32_t headersLength, const void* optional,
                        uint32_t optionalLength) override;
  bool InternetReadFile(InternetHandle file, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead) override;
  bool HttpQueryInfoA(InternetHandle request, uint32_t infoLevel, void* buffer, uint32_t* bufferLength,
                      uint32_t* index) override;
  bool InternetCloseHandle(InternetHandle handle) override;
  void ProcessPendingEvents() override;

 private:
  size_t nextRead_ = 0;
};
