#include "engines/engines_config.h"

#include <gtest/gtest.h>

#include <map>

#include "engines/http_client.h"

namespace {

std::optional<EnginesConfig> Parse(std::string_view text, std::string& error) {
  const toml::table root = toml::parse(text);
  return ParseEnginesConfig(root, "/etc/fanyi", error);
}

TEST(ParseEnginesConfig, DefaultsWithoutTables) {
  std::string error;
  const auto config = Parse("[server]\nport = 8088\n", error);
  ASSERT_TRUE(config.has_value()) << error;
  EXPECT_TRUE(config->engines.empty());
  EXPECT_EQ(config->cache.max_bytes, size_t{64} << 20);
}

TEST(ParseEnginesConfig, EnginesInOrderWithTheirDefaults) {
  std::string error;
  const auto config = Parse(R"(
[[engine]]
kind = "openai"
url = "http://127.0.0.1:11434/v1"
model = "qwen2.5:7b"

[[engine]]
kind = "libretranslate"
url = "https://lt.example.net/"
api_key_env = "LT_KEY"
timeout_ms = 2500
max_in_flight = 4

[cache]
max_bytes = 0
)",
                            error);
  ASSERT_TRUE(config.has_value()) << error;
  ASSERT_EQ(config->engines.size(), 2u);
  const EngineConfig& chat = config->engines[0];
  EXPECT_EQ(chat.kind, EngineKind::kOpenAi);
  EXPECT_EQ(chat.url, "http://127.0.0.1:11434/v1");
  EXPECT_EQ(chat.model, "qwen2.5:7b");
  EXPECT_EQ(chat.api_key_env, "");
  EXPECT_EQ(chat.timeout, std::chrono::milliseconds(10000));
  EXPECT_EQ(chat.max_in_flight, 16);
  EXPECT_EQ(chat.line, 2);
  const EngineConfig& libre = config->engines[1];
  EXPECT_EQ(libre.kind, EngineKind::kLibreTranslate);
  EXPECT_EQ(libre.api_key_env, "LT_KEY");
  EXPECT_EQ(libre.timeout, std::chrono::milliseconds(2500));
  EXPECT_EQ(libre.max_in_flight, 4);
  EXPECT_EQ(libre.line, 7);
  EXPECT_EQ(config->cache.max_bytes, 0u);
}

TEST(ParseEnginesConfig, CaFileRelativeToTheConfigFolder) {
  std::string error;
  const auto config = Parse(R"(
[[engine]]
kind = "libretranslate"
url = "https://127.0.0.1:5000"
ca_file = "certs/ca.pem"
[[engine]]
kind = "libretranslate"
url = "https://127.0.0.1:5001"
ca_file = "/opt/ca.pem"
)",
                            error);
  if (!kHttpClientTakesCaFile) {
    ASSERT_FALSE(config.has_value());
    EXPECT_EQ(error.rfind("line 5: ca_file is not supported on Windows", 0), 0u) << error;
    EXPECT_NE(error.find("certificate store"), std::string::npos);
    return;
  }
  ASSERT_TRUE(config.has_value()) << error;
  EXPECT_EQ(config->engines[0].ca_file, "/etc/fanyi/certs/ca.pem");
  EXPECT_EQ(config->engines[1].ca_file, "/opt/ca.pem");
}

struct FaultCase {
  const char* what;
  const char* toml;
  const char* error;  // the whole message
};

constexpr char kSecretValue[] = "sk-live-0123456789";

const FaultCase kFaults[] = {
    {"inline api_key", "[[engine]]\nkind = \"openai\"\nurl = \"http://h\"\nmodel = \"m\"\napi_key = \"sk-live-0123456789\"\n",
     "line 5: api_key may not be written in the config: keys belong in an environment variable, whose name goes "
     "in the engine's api_key_env (e.g. api_key_env = \"OPENAI_API_KEY\")"},
    {"inline token, before any other check", "[[engine]]\naaa = 1\nzz_Token = \"sk-live-0123456789\"\n",
     "line 3: zz_Token may not be written in the config: keys belong in an environment variable, whose name goes in "
     "the engine's api_key_env (e.g. api_key_env = \"OPENAI_API_KEY\")"},
    {"key in the cache table", "[cache]\nsecret = \"sk-live-0123456789\"\n",
     "line 2: secret may not be written in the config: keys belong in an environment variable, whose name goes in "
     "the engine's api_key_env (e.g. api_key_env = \"OPENAI_API_KEY\")"},
    {"the key itself in api_key_env", "[[engine]]\nkind = \"openai\"\napi_key_env = \"sk-live-0123456789\"\n",
     "line 3: api_key_env must be the name of an environment variable (letters, digits and underscores) that "
     "holds the key, not the key itself"},
    {"api_key_env starting with a digit", "[[engine]]\napi_key_env = \"1KEY\"\n",
     "line 2: api_key_env must be the name of an environment variable (letters, digits and underscores) that "
     "holds the key, not the key itself"},
    {"a secret in the URL", "[[engine]]\nkind = \"openai\"\nurl = \"https://me:sk-live-0123456789@h/v1\"\n",
     "line 3: url must be http:// or https://, a host, an optional port and path, without user name, password, "
     "query or fragment"},
    {"a secret in the URL's query", "[[engine]]\nurl = \"https://h/v1?key=sk-live-0123456789\"\n",
     "line 2: url must be http:// or https://, a host, an optional port and path, without user name, password, "
     "query or fragment"},
    {"unknown key", "[[engine]]\nkind = \"openai\"\nurl = \"http://h\"\nmodel = \"m\"\n\ntimeout = 5\n",
     "line 6: unknown key 'timeout' in [[engine]]"},
    {"unknown kind", "[[engine]]\nkind = \"deepl\"\nurl = \"http://h\"\n",
     "line 2: kind must be \"openai\" or \"libretranslate\""},
    {"kind not a string", "[[engine]]\nkind = 1\n", "line 2: kind must be \"openai\" or \"libretranslate\""},
    {"no kind", "\n[[engine]]\nurl = \"http://h\"\n", "line 2: [[engine]] needs a kind"},
    {"no url", "[[engine]]\nkind = \"libretranslate\"\n", "line 1: [[engine]] needs a url"},
    {"openai without a model", "[[engine]]\nkind = \"openai\"\nurl = \"http://h\"\n",
     "line 1: an openai engine needs a model"},
    {"empty model", "[[engine]]\nkind = \"openai\"\nurl = \"http://h\"\nmodel = \"\"\n",
     "line 4: model must be a non-empty string"},
    {"libretranslate with a model", "[[engine]]\nkind = \"libretranslate\"\nmodel = \"m\"\nurl = \"http://h\"\n",
     "line 3: model does not apply to a libretranslate engine"},
    {"timeout zero", "[[engine]]\ntimeout_ms = 0\n", "line 2: timeout_ms must be an integer from 1 to 600000"},
    {"timeout as text", "[[engine]]\ntimeout_ms = \"10s\"\n",
     "line 2: timeout_ms must be an integer from 1 to 600000"},
    {"timeout as float", "[[engine]]\ntimeout_ms = 1.5\n", "line 2: timeout_ms must be an integer from 1 to 600000"},
    {"max_in_flight negative", "[[engine]]\nmax_in_flight = -1\n",
     "line 2: max_in_flight must be an integer from 1 to 65536"},
    {"engine as a single table", "[engine]\nkind = \"openai\"\n",
     "line 1: engine must be an array of tables, written [[engine]]"},
    {"engine as an array of values", "engine = [1]\n", "line 1: engine must be an array of tables, written [[engine]]"},
    {"cache as an array", "[[cache]]\nmax_bytes = 1\n", "line 1: cache must be a table, written [cache]"},
    {"cache unknown key", "[cache]\nmax_entries = 5\n", "line 2: unknown key 'max_entries' in [cache]"},
    {"cache negative", "[cache]\nmax_bytes = -5\n", "line 2: max_bytes must be an integer from 0 to"},
};

TEST(ParseEnginesConfig, FaultsNameLineAndKeyButNeverTheValue) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Parse(c.toml, error).has_value());
    EXPECT_EQ(error.substr(0, std::string_view(c.error).size()), c.error);
    EXPECT_EQ(error.find(kSecretValue), std::string::npos) << error;
  }
}

TEST(NamesSecret, KeyLikeNamesButNotTheVariableName) {
  for (const char* name : {"api_key", "apikey", "API_KEY", "key", "openai_key", "token", "access_token", "secret",
                           "client_secret", "password", "passwd", "authorization", "bearer", "credentials"}) {
    EXPECT_TRUE(NamesSecret(name)) << name;
  }
  for (const char* name : {"api_key_env", "kind", "url", "model", "timeout_ms", "max_in_flight", "ca_file",
                           "max_bytes"}) {
    EXPECT_FALSE(NamesSecret(name)) << name;
  }
}

TEST(ReadEngineKeys, OneKeyPerEngineFromTheNamedVariables) {
  EnginesConfig config;
  config.engines.resize(3);
  config.engines[0].api_key_env = "A_KEY";
  config.engines[2].api_key_env = "C_KEY";
  config.engines[2].line = 9;
  std::map<std::string, std::string> environment = {{"A_KEY", "sk-a"}, {"C_KEY", "sk-c"}};
  auto lookup = [&environment](const std::string& name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
  std::string error;
  auto keys = ReadEngineKeys(config, lookup, error);
  ASSERT_TRUE(keys.has_value()) << error;
  EXPECT_EQ(*keys, (std::vector<std::string>{"sk-a", "", "sk-c"}));

  environment["C_KEY"] = "";
  EXPECT_FALSE(ReadEngineKeys(config, lookup, error).has_value());
  EXPECT_EQ(error, "line 9: the environment variable C_KEY named by api_key_env is empty");

  environment.erase("C_KEY");
  EXPECT_FALSE(ReadEngineKeys(config, lookup, error).has_value());
  EXPECT_EQ(error, "line 9: the environment variable C_KEY named by api_key_env is not set");
}

}  // namespace
