#include "endpoint.h"

#include <optional>

#include "detect_language.h"
#include "query.h"
#include "reply.h"

namespace {

// "auto" is nullopt; anything else unknown is an error.
std::variant<std::optional<Language>, ApiError> ReadLanguage(std::string_view query, std::string_view name) {
  const std::optional<std::string_view> encoded = FindQueryParameter(query, name);
  if (!encoded) return std::nullopt;
  const std::optional<std::string> code = DecodeQueryComponent(*encoded);
  if (!code) return kUndecodableParameter;
  if (*code == "auto") return std::nullopt;
  for (const Language language : {Language::kChinese, Language::kEnglish})
    if (*code == LanguageCode(language)) return language;
  return kUnsupportedLanguage;
}

constexpr Language Other(Language language) {
  return language == Language::kChinese ? Language::kEnglish : Language::kChinese;
}

std::string_view ReasonInCapitals(int status) {
  switch (status) {
    case 400: return "BAD REQUEST";
    case 404: return "NOT FOUND";
    case 405: return "METHOD NOT ALLOWED";
    case 408: return "REQUEST TIMEOUT";
    case 413: return "PAYLOAD TOO LARGE";
    case 414: return "URI TOO LONG";
    case 431: return "REQUEST HEADER FIELDS TOO LARGE";
    case 503: return "SERVICE UNAVAILABLE";
    default: return "ERROR";
  }
}

}  // namespace

std::variant<TranslationJob, ApiError> ReadTranslateQuery(std::string_view query, const EndpointSettings& settings) {
  const std::optional<std::string_view> key = FindQueryParameter(query, "client_id");
  if (!key || DecodeQueryComponent(*key) != settings.clientKey) return kWrongClientKey;

  const std::optional<std::string_view> encodedText = FindQueryParameter(query, "q");
  if (!encodedText) return kMissingParameter;
  std::optional<std::string> text = DecodeQueryComponent(*encodedText);
  if (!text) return kUndecodableParameter;

  const auto from = ReadLanguage(query, "from");
  const auto to = ReadLanguage(query, "to");
  for (const auto* language : {&from, &to})
    if (const auto* error = std::get_if<ApiError>(language)) return *error;

  if (text->size() > settings.maxTextBytes) return kTextTooLong;

  const Language source = std::get<std::optional<Language>>(from).value_or(DetectLanguage(*text));
  const Language target = std::get<std::optional<Language>>(to).value_or(Other(source));
  return TranslationJob{std::move(*text), source, target};
}

std::variant<Reply, TranslationJob, StatusPage> Answer(std::string_view method, std::string_view target,
                                                       const EndpointSettings& settings) {
  if (method != "GET" && method != "HEAD") return ProtocolErrorReply(405);
  const RequestTarget split = SplitTarget(target);
  if (split.path == kHealthPath) return StatusPage::kHealth;
  if (split.path == kMetricsPath) return StatusPage::kMetrics;
  if (split.path != kTranslatePath) return ProtocolErrorReply(404);
  std::variant<TranslationJob, ApiError> read = ReadTranslateQuery(split.query, settings);
  if (const auto* error = std::get_if<ApiError>(&read)) return Reply{200, WriteErrorReply(error->code, error->message)};
  auto& job = std::get<TranslationJob>(read);
  if (job.from == job.to) return Reply{200, WriteTranslationReply(job.from, job.to, job.text, job.text)};
  return std::move(job);
}

Reply ProtocolErrorReply(int status) {
  return Reply{status, WriteErrorReply(std::to_string(status), ReasonInCapitals(status))};
}
