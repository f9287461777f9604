// Why one engine failed one request. The reason is a short structural text
// ("HTTP 401", "timeout after 10000 ms"): it never quotes a reply body, a header or a
// key, so it may go into logs, /healthz and error replies.
#pragma once

#include <string>
#include <string_view>

enum class FailureKind {
  kTimeout,
  kConnection,  // resolve, connect, reset, closed early
  kTls,         // handshake or certificate verification
  kBadReply,    // not an HTTP reply
  kHttpStatus,  // a status other than 2xx
  kTooLarge,    // a body over the limit
  kNotJson,
  kWrongShape,  // JSON without the answer where the protocol puts it
  kEmptyAnswer,
};
inline constexpr int kFailureKindCount = static_cast<int>(FailureKind::kEmptyAnswer) + 1;

// The metrics label of a kind: "timeout", "http_status", ...
std::string_view FailureKindName(FailureKind kind);

struct Failure {
  FailureKind kind;
  std::string reason;
};
