// The HTTP/1.1 server: accepts connections, reads requests within the limits
// below, answers them (endpoint.h) and logs one line per request to stderr.
//
// Limits, so that no peer can hold more than a bounded share of memory or time:
//   - request line: 3 x max_text_bytes + 4 KiB (q fits however it is encoded);
//     longer gets 414;
//   - header fields: 8 KiB after the request line; more gets 431;
//   - body: GET has none; one of up to 4 KiB is read and ignored, a larger one
//     gets 413;
//   - a request (head and body) must arrive within header_timeout of its first
//     byte, else 408; a trickle cannot stretch it;
//   - a kept-alive connection is closed after idle_timeout without a new request;
//   - a reply must be taken within 30 s;
//   - connections beyond max_connections get 503 and are closed;
//   - after an error reply, or a last one, the connection closes; what the peer
//     still sends is read and dropped for up to 2 s, so that the reply is not
//     lost to a reset.
// Errors that end a connection are answered where HTTP allows it, with the
// status and a JSON body {"error_code":"<status>","error_msg":"..."}.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "config.h"
#include "endpoint.h"
#include "translation_service.h"

namespace boost::asio {
class io_context;
}

struct ServerSettings {
  EndpointSettings endpoint;
  int maxConnections;
  std::chrono::seconds headerTimeout;
  std::chrono::seconds idleTimeout;
};

ServerSettings ServerSettingsOf(const GatewayConfig& config);

class GatewayServer {
 public:
  // Serves on `io`, which outlives the server, as `service` does.
  GatewayServer(boost::asio::io_context& io, const ServerSettings& settings, TranslationService& service);
  ~GatewayServer();
  GatewayServer(const GatewayServer&) = delete;
  GatewayServer& operator=(const GatewayServer&) = delete;

  // Binds the address and listens; false with `error` telling why.
  bool Listen(const ListenAddress& address, std::string& error);
  // The address bound, "HOST:PORT" ("[HOST]:PORT" for IPv6), the actual port for port 0.
  std::string LocalAddress() const;
  // Runs `io` on `threads` threads, the caller's among them, until Stop() or
  // (outside Windows) SIGINT or SIGTERM, which are caught from construction on;
  // then accepts no more, closes idle connections, answers the requests in flight
  // and returns once `io` has no work left. A second signal ends the process at once.
  void Run(int threads);
  // Ends Run() as above. Safe from any thread, and more than once.
  void Stop();

  struct Core;  // the server's state and its connections, in server.cpp

 private:
  std::unique_ptr<Core> core_;
};
