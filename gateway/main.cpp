// fanyi-gateway: the translation service that fanyi.exe asks.
//   fanyi-gateway [--listen HOST:PORT] [--config FILE] [--data DIR]
// Exit status: 0 after a stop request, 2 for a bad command line or config, 1 when
// the data cannot be loaded or the address cannot be listened on.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "config.h"
#include "default_translator.h"
#include "executable_dir.h"
#include "server.h"
#include "translation_step.h"

#ifdef _WIN32
#include "console_stop.h"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kRuntimeError = 1;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "fanyi-gateway: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("fanyi-gateway: translates between Chinese and English for fanyi.exe over HTTP");
  std::string listen;
  std::string configFile;
  std::string dataDir;
  app.add_option("--listen", listen, "HOST:PORT to listen on (port 0: any free one); overrides the config")
      ->type_name("HOST:PORT");
  app.add_option("--config", configFile, "TOML file of settings")->type_name("FILE");
  app.add_option("--data", dataDir, "directory of the translation data (default: the program's own)")
      ->type_name("DIR");
  app.set_version_flag("--version", std::string("fanyi-gateway ") + FANYI_GATEWAY_VERSION + "\n" +
                                        std::string(DefaultTranslatorAttribution()));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& request) {
    return app.exit(request);
  } catch (const CLI::CallForVersion& request) {
    return app.exit(request);
  } catch (const CLI::ParseError& error) {
    return Fail(kUsageError, std::string(error.what()) + " (see --help)");
  }

  GatewayConfig config;
  if (!configFile.empty()) {
    std::string error;
    std::optional<GatewayConfig> loaded = LoadConfig(configFile, error);
    if (!loaded) return Fail(kUsageError, error);
    config = std::move(*loaded);
  }
  if (!listen.empty()) {
    const std::optional<ListenAddress> address = ParseListenAddress(listen);
    if (!address) return Fail(kUsageError, "--listen " + listen + ": expected HOST:PORT");
    config.listen = *address;
  }

  std::string error;
  const std::unique_ptr<Translator> translator =
      LoadDefaultTranslator(dataDir.empty() ? ExecutableDirectory() : std::filesystem::path(dataDir), error);
  if (!translator) return Fail(kRuntimeError, error);
  TranslateInPlace translation(*translator);

  GatewayServer server(ServerSettingsOf(config), translation);
  if (!server.Listen(config.listen, error)) return Fail(kRuntimeError, error);
#ifdef _WIN32
  ConsoleStop console([&server] { server.Stop(); });
#endif
  std::printf("listening on %s\n", server.LocalAddress().c_str());
  std::fflush(stdout);
  server.Run(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  return 0;
}
