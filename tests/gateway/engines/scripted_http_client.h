// An HttpClient stand-in: it records each request and holds its callback until the
// test answers it, so a test decides the order of events.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engines/http_client.h"

class ScriptedHttpClient : public HttpClient {
 public:
  void Send(HttpRequest request, Callback done) override {
    sent.push_back(std::move(request));
    pending.push_back(std::move(done));
  }

  // Answers the oldest pending request.
  void Answer(HttpResult result) {
    Callback done = std::move(pending.front());
    pending.pop_front();
    done(std::move(result));
  }

  std::vector<HttpRequest> sent;
  std::deque<Callback> pending;
};

inline HttpResult Reply(int status, std::string body) {
  HttpResult result;
  result.ok = true;
  result.response = {status, std::move(body)};
  return result;
}

inline HttpResult ChatReply(const std::string& content) {
  return Reply(200, R"({"choices":[{"message":{"role":"assistant","content":")" + content + R"("}}]})");
}

inline HttpResult TransportFailure(FailureKind kind, std::string reason) {
  HttpResult result;
  result.failure = {kind, std::move(reason)};
  return result;
}
