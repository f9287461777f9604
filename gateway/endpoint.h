// What the gateway answers to a request, apart from the HTTP exchange itself:
// the paths it serves, the translate endpoint's parameters and its errors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "translator.h"

inline constexpr std::string_view kTranslatePath = "/public/2.0/bmt/translate";
inline constexpr std::string_view kHealthPath = "/healthz";

struct EndpointSettings {
  std::string clientKey;  // the client_id that a request must carry
  size_t maxTextBytes;    // the longest q accepted, in bytes of UTF-8
};

// An error of the translate endpoint, answered with HTTP 200 as
// {"error_code":code,"error_msg":message}.
struct ApiError {
  std::string_view code;
  std::string_view message;
  bool operator==(const ApiError&) const = default;
};
inline constexpr ApiError kWrongClientKey{"52003", "UNAUTHORIZED USER"};
inline constexpr ApiError kMissingParameter{"54000", "PARAMETER MISSING"};
inline constexpr ApiError kUndecodableParameter{"54000", "INVALID PARAMETER"};
inline constexpr ApiError kUnsupportedLanguage{"58001", "UNSUPPORTED LANGUAGE"};
inline constexpr ApiError kTextTooLong{"54009", "TEXT TOO LONG"};

// The translate endpoint's query read: client_id must equal the key (52003), q
// must be present and decode (54000), from and then to, when present, must decode
// (54000) to "auto", "zh" or "en" (58001), and q must fit the length limit
// (54009), checked in that order. The first of repeated
// parameters counts. from=auto takes Chinese for a text with an ideograph and
// English for any other; to=auto takes the language that from is not.
std::variant<TranslationJob, ApiError> ReadTranslateQuery(std::string_view query, const EndpointSettings& settings);

inline constexpr std::string_view kMetricsPath = "/metrics";
inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kPrometheusType = "text/plain; version=0.0.4; charset=utf-8";

// An answer that needs no translation: its HTTP status, body and content type.
struct Reply {
  int status;
  std::string body;
  std::string_view contentType = kJsonType;
  bool operator==(const Reply&) const = default;
};

// A page about the gateway itself, whose content the server has: /healthz (JSON,
// each engine's state) and /metrics (Prometheus text).
enum class StatusPage { kHealth, kMetrics };

// What to answer to a request with this method and target: a reply at once, a job
// whose translation makes the reply (WriteTranslationReply), or a status page. GET
// and HEAD are served, any other method gets 405 whatever the path; the translate
// path answers its API errors with 200, any path but it and the status pages 404.
// A job whose languages are the same is answered at once with the text unchanged.
std::variant<Reply, TranslationJob, StatusPage> Answer(std::string_view method, std::string_view target,
                                                       const EndpointSettings& settings);

// The reply to a protocol failure (a status of 400 and up): {"error_code":"431",
// "error_msg":"REQUEST HEADER FIELDS TOO LARGE"}, the status and its reason in
// capitals.
Reply ProtocolErrorReply(int status);
