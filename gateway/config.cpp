#include "config.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <toml++/toml.h>

namespace {

// How each key of the file sets the config; false with a description of what the
// value must be when it does not fit.
using KeyReader = bool (*)(const toml::node& value, GatewayConfig& config, std::string& expected);

template <typename Number>
bool ReadInteger(const toml::node& value, Number& out, int64_t min, int64_t max, std::string& expected) {
  const std::optional<int64_t> number = value.value_exact<int64_t>();
  if (!number || *number < min || *number > max) {
    expected = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = static_cast<Number>(*number);
  return true;
}

bool ReadSeconds(const toml::node& value, std::chrono::seconds& out, std::string& expected) {
  int64_t seconds = 0;
  if (!ReadInteger(value, seconds, 1, 3600, expected)) return false;
  out = std::chrono::seconds(seconds);
  return true;
}

constexpr struct {
  std::string_view name;
  KeyReader read;
} kKeys[] = {
    {"listen",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       const std::optional<ListenAddress> address =
           value.is_string() ? ParseListenAddress(value.as_string()->get()) : std::nullopt;
       if (!address) expected = "a string \"HOST:PORT\"";
       else config.listen = *address;
       return address.has_value();
     }},
    {"client_key",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       if (!value.is_string() || value.as_string()->get().empty()) {
         expected = "a non-empty string";
         return false;
       }
       config.clientKey = value.as_string()->get();
       return true;
     }},
    // q arrives percent-encoded, up to three bytes a byte, in a request line that
    // must be held whole; the top keeps that line a few MiB.
    {"max_text_bytes",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       return ReadInteger(value, config.maxTextBytes, 1, 1 << 20, expected);
     }},
    {"max_connections",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       return ReadInteger(value, config.maxConnections, 1, 65536, expected);
     }},
    {"header_timeout",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       return ReadSeconds(value, config.headerTimeout, expected);
     }},
    {"idle_timeout",
     [](const toml::node& value, GatewayConfig& config, std::string& expected) {
       return ReadSeconds(value, config.idleTimeout, expected);
     }},
};

std::string Location(const std::filesystem::path& file, const toml::source_region& where) {
  return "config " + file.string() + ":" + std::to_string(where.begin.line);
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return std::nullopt;  // an IPv6 address needs its brackets
  }
  unsigned value = 0;
  const auto [end, fault] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (host.empty() || port.empty() || fault != std::errc() || end != port.data() + port.size() || value > 65535)
    return std::nullopt;
  return ListenAddress{std::string(host), static_cast<uint16_t>(value)};
}

std::optional<GatewayConfig> LoadConfig(const std::filesystem::path& file, std::string& error) {
  std::error_code fault;
  std::ifstream stream;
  if (std::filesystem::is_regular_file(file, fault)) stream.open(file, std::ios::binary);
  std::string content;
  if (stream) content.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (!stream.is_open() || stream.bad()) {
    error = "config " + file.string() + ": cannot read it";
    return std::nullopt;
  }
  toml::table table;
  try {
    table = toml::parse(content, file.string());
  } catch (const toml::parse_error& fault) {
    error = Location(file, fault.source()) + ":" + std::to_string(fault.source().begin.column) + ": " +
            std::string(fault.description());
    return std::nullopt;
  }
  GatewayConfig config;
  for (const auto& [key, value] : table) {
    const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [&key = key](const auto& entry) { return entry.name == key.str(); });
    if (known == std::end(kKeys)) {
      error = Location(file, key.source()) + ": unknown key '" + std::string(key.str()) + "'";
      return std::nullopt;
    }
    std::string expected;
    if (!known->read(value, config, expected)) {
      error = Location(file, value.source()) + ": '" + std::string(key.str()) + "' must be " + expected;
      return std::nullopt;
    }
  }
  return config;
}
