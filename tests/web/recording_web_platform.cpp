/*
 * Records each WebPlatform call as one text line and answers from scripted fields, so tests can
 * compare whole call sequences as strings. Handles are named by which of three static bytes they
 * point at, and strings are quoted. openFails, connectFails and requestFails decide whether opens
 * fail, reads supplies what each read delivers, and rawHeaders supplies what the header query
 * returns.
 */
#include "recording_web_platform.h"

#include <cstring>

namespace {

// Handles the stand-in gives out; recorded by name.
char internetHandle, connectionHandle, requestHandle;

// Any other non-null pointer prints as "unknown", so a handle passed to the wrong call shows up in
// the record.
std::string Name(InternetHandle handle) {
  if (handle == &internetHandle) return "internet";
  if (handle == &connectionHandle) return "connection";
  if (handle == &requestHandle) return "request";
  return handle ? "unknown" : "null";
}

// A null pointer prints as a bare null, which keeps it distinct from an empty string printed as
// two quotes.
std::string Quoted(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }
// Takes exactly length bytes, so embedded zero bytes and any text past a terminator are recorded
// as sent.
std::string Quoted(const void* bytes, uint32_t length) {
  return bytes ? "\"" + std::string(static_cast<const char*>(bytes), length) + "\"" : "null";
}

}  // namespace

InternetHandle RecordingWebPlatform::InternetOpenA(const char* agent, uint32_t accessType, const char* proxy,
                                                   const char* proxyBypass, uint32_t flags) {
  calls.push_back("InternetOpenA(" + Quoted(agent) + ", " + std::to_string(accessType) + ", " + Quoted(proxy) +
                  ", " + Quoted(proxyBypass) + ", " + std::to_string(flags) + ")");
  return openFails ? nullptr : &internetHandle;
}

InternetHandle RecordingWebPlatform::InternetConnectA(InternetHandle internet, const char* serverName,
                                                      uint16_t port, const char* userName, const char* password,
                                                      uint32_t service, uint32_t flags, uintptr_t context) {
  calls.push_back("InternetConnectA(" + Name(internet) + ", " + Quoted(serverName) + ", " + std::to_string(port) +
                  ", " + Quoted(userName) + ", " + Quoted(password) + ", " + std::to_string(service) + ", " +
                  std::to_string(flags) + ", " + std::to_string(context) + ")");
  return connectFails ? nullptr : &connectionHandle;
}

InternetHandle RecordingWebPlatform::HttpOpenRequestA(InternetHandle connection, const char* verb,
                                                      const char* objectName, const char* version,
                                                      const char* referrer, const char* const* acceptTypes,
                                                      uint32_t flags, uintptr_t context) {
  calls.push_back("HttpOpenRequestA(" + Name(connection) + ", " + Quoted(verb) + ", " + Quoted(objectName) + ", " +
                  Quoted(version) + ", " + Quoted(referrer) + ", " + (acceptTypes ? "types" : "null") + ", " +
                  std::to_string(flags) + ", " + std::to_string(context) + ")");
  return requestFails ? nullptr : &requestHandle;
}

bool RecordingWebPlatform::InternetSetOptionA(InternetHandle handle, uint32_t option, void* buffer,
                                              uint32_t length) {
  uint32_t value = 0;
  // Only a four-byte buffer is read as a number. A null buffer or any other length records the
  // value as 0 but still records the length.
  if (buffer && length == sizeof value) std::memcpy(&value, buffer, sizeof value);
  calls.push_back("InternetSetOptionA(" + Name(handle) + ", " + std::to_string(option) + ", " +
                  std::to_string(value) + ", " + std::to_string(length) + ")");
  return true;
}

bool RecordingWebPlatform::HttpSendRequestA(InternetHandle request, const char* headers, uint32_t headersLength,
                                            const void* optional, uint32_t optionalLength) {
  calls.push_back("HttpSendRequestA(" + Name(request) + ", " + Quoted(headers, headersLength) + ", " +
                  std::to_string(headersLength) + ", " + Quoted(optional, optionalLength) + ", " +
                  std::to_string(optionalLength) + ")");
  return true;
}

bool RecordingWebPlatform::InternetReadFile(InternetHandle file, void* buffer, uint32_t bytesToRead,
                                            uint32_t* bytesRead) {
  calls.push_back("InternetReadFile(" + Name(file) + ", " + std::to_string(bytesToRead) + ")");
  *bytesRead = 0;
  // Once the scripted reads run out, every further call succeeds with zero bytes read.
  if (nextRead_ == reads.size()) return true;
  const Read& read = reads[nextRead_++];
  // Copies at most bytesToRead bytes but reports the scripted count unchanged. A read can
  // therefore claim more than it wrote, or more than the buffer holds: {600, full512} reports 600
  // into a 512-byte buffer.
  std::memcpy(buffer, read.bytes.data(), std::min<size_t>(read.bytes.size(), bytesToRead));
  *bytesRead = read.count;
  return true;
}

bool RecordingWebPlatform::HttpQueryInfoA(InternetHandle request, uint32_t infoLevel, void* buffer,
                                          uint32_t* bufferLength, uint32_t* index) {
  calls.push_back("HttpQueryInfoA(" + Name(request) + ", " + std::to_string(infoLevel) + ", " +
                  std::to_string(*bufferLength) + ", " + (index ? "index" : "null") + ")");
  // Fails without touching the buffer or its length when no headers are scripted or when the block
  // plus its terminating zero would not fit. On success, the reported length leaves the zero out.
  if (!rawHeaders || rawHeaders->size() + 1 > *bufferLength) return false;
  std::memcpy(buffer, rawHeaders->c_str(), rawHeaders->size() + 1);
  *bufferLength = static_cast<uint32_t>(rawHeaders->size());
  return true;
}

bool RecordingWebPlatform::InternetCloseHandle(InternetHandle handle) {
  calls.push_back("InternetCloseHandle(" + Name(handle) + ")");
  return true;
}

void RecordingWebPlatform::ProcessPendingEvents() { calls.push_back("ProcessPendingEvents()"); }
