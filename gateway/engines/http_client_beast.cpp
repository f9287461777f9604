// The native side of the outgoing HTTP seam: Boost.Beast over Asio, TLS by OpenSSL.
// One Exchange per request, serialised on its own strand; connections that the
// server keeps alive go back to a small pool and are reused, retried once on a fresh
// connection when the server closed them meanwhile.
#include <openssl/ssl.h>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <mutex>
#include <optional>

#include "engines/engine_url.h"
#include "engines/http_client.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kMaxReplyHeadBytes = 16 * 1024;

// One open connection to an origin, plain or TLS.
struct Connection {
  std::optional<tcp::socket> plain;
  std::optional<ssl::stream<tcp::socket>> tls;
  beast::flat_buffer buffer;

  tcp::socket& Socket() { return tls ? tls->next_layer() : *plain; }
};

// Calls `f` with the connection's outermost stream.
template <class F>
void WithStream(Connection& connection, F&& f) {
  if (connection.tls) {
    f(*connection.tls);
  } else {
    f(*connection.plain);
  }
}

// What every exchange of one client shares: the TLS settings and the idle connections.
struct Pool {
  Pool(asio::io_context& io, ssl::context tls, size_t max_idle) : io(io), tls(std::move(tls)), max_idle(max_idle) {}

  std::unique_ptr<Connection> Take(const std::string& origin) {
    std::lock_guard lock(mutex);
    auto found = idle.find(origin);
    if (found == idle.end() || found->second.empty()) return nullptr;
    std::unique_ptr<Connection> connection = std::move(found->second.back());
    found->second.pop_back();
    return connection;
  }

  void Give(const std::string& origin, std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex);
    auto& list = idle[origin];
    if (list.size() < max_idle) list.push_back(std::move(connection));
  }

  asio::io_context& io;
  ssl::context tls;
  const size_t max_idle;
  std::mutex mutex;
  std::map<std::string, std::vector<std::unique_ptr<Connection>>> idle;
};

bool IsIpAddress(const std::string& host) {
  beast::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

Failure ReadFailure(const beast::error_code& ec, bool got_some) {
  if (ec == http::error::body_limit) return {FailureKind::kTooLarge, "body over 1 MiB"};
  if (ec == http::error::header_limit) return {FailureKind::kBadReply, "reply head over 16 KiB"};
  if (ec == asio::error::connection_reset || ec == asio::error::broken_pipe) {
    return {FailureKind::kConnection, "connection reset"};
  }
  if (ec == http::error::end_of_stream || ec == http::error::partial_message || ec == asio::error::eof ||
      ec == ssl::error::stream_truncated) {
    return {FailureKind::kConnection,
            got_some ? "connection closed before the reply ended" : "connection closed without a reply"};
  }
  if (ec.category() == http::make_error_code(http::error::bad_version).category()) {
    return {FailureKind::kBadReply, "bad HTTP reply"};
  }
  return {FailureKind::kConnection, "read failed: " + ec.message()};
}

class Exchange : public std::enable_shared_from_this<Exchange> {
 public:
  Exchange(std::shared_ptr<Pool> pool, HttpRequest request, HttpClient::Callback done)
      : pool_(std::move(pool)),
        strand_(asio::make_strand(pool_->io)),
        timer_(strand_),
        resolver_(strand_),
        timeout_(request.timeout),
        done_(std::move(done)),
        request_(std::move(request)) {}

  void Start() {
    asio::post(strand_, [self = shared_from_this()] { self->Begin(); });
  }

 private:
  void Begin() {
    const std::optional<EngineUrl> url = ParseEngineUrl(request_.url);
    if (!url) return Finish(Fail({FailureKind::kConnection, "bad URL"}));
    url_ = *url;
    origin_ = (url_.https ? "https://" : "http://") + url_.HostHeader();
    message_ = BuildMessage();

    timer_.expires_after(timeout_);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->OnDeadline();
    });

    connection_ = pool_->Take(origin_);
    reused_ = connection_ != nullptr;
    if (reused_) return Write();
    Connect();
  }

  http::request<http::string_body> BuildMessage() const {
    http::request<http::string_body> message;
    message.version(11);
    const http::verb verb = http::string_to_verb(request_.method);
    if (verb == http::verb::unknown) {
      message.method_string(request_.method);
    } else {
      message.method(verb);
    }
    message.target(url_.path.empty() ? "/" : url_.path);
    message.set(http::field::host, url_.HostHeader());
    message.set(http::field::user_agent, "fanyi-gateway");
    for (const auto& [name, value] : request_.headers) message.insert(name, value);
    message.body() = request_.body;
    message.prepare_payload();
    return message;
  }

  void OnDeadline() {
    if (finished_) return;
    timed_out_ = true;
    resolver_.cancel();
    if (connection_) {
      beast::error_code ignored;
      connection_->Socket().close(ignored);
    }
  }

  void Connect() {
    connection_ = std::make_unique<Connection>();
    if (url_.https) {
      connection_->tls.emplace(pool_->io, pool_->tls);
    } else {
      connection_->plain.emplace(pool_->io);
    }
    resolver_.async_resolve(url_.host, std::to_string(url_.port),
                            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                              self->OnResolved(ec, std::move(results));
                            });
  }

  void OnResolved(beast::error_code ec, tcp::resolver::results_type results) {
    if (timed_out_) return Finish(TimedOut());
    if (ec) return Finish(Fail({FailureKind::kConnection, "cannot resolve host"}));
    asio::async_connect(connection_->Socket(), results,
                        asio::bind_executor(strand_, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                          self->OnConnected(ec);
                        }));
  }

  void OnConnected(beast::error_code ec) {
    if (timed_out_) return Finish(TimedOut());
    if (ec == asio::error::connection_refused) return Finish(Fail({FailureKind::kConnection, "connection refused"}));
    if (ec) return Finish(Fail({FailureKind::kConnection, "cannot connect: " + ec.message()}));
    if (!connection_->tls) return Write();

    SSL* handle = connection_->tls->native_handle();
    // Server name indication carries names only, never addresses.
    if (!IsIpAddress(url_.host)) SSL_set_tlsext_host_name(handle, url_.host.c_str());
    connection_->tls->set_verify_mode(ssl::verify_peer);
    connection_->tls->set_verify_callback(ssl::host_name_verification(url_.host));
    connection_->tls->async_handshake(ssl::stream_base::client,
                                      asio::bind_executor(strand_, [self = shared_from_this()](beast::error_code ec) {
                                        self->OnHandshake(ec);
                                      }));
  }

  void OnHandshake(beast::error_code ec) {
    if (timed_out_) return Finish(TimedOut());
    if (ec) return Finish(Fail({FailureKind::kTls, "TLS handshake failed: " + ec.message()}));
    Write();
  }

  void Write() {
    parser_.emplace();
    parser_->body_limit(kMaxReplyBytes);
    parser_->header_limit(kMaxReplyHeadBytes);
    WithStream(*connection_, [this](auto& stream) {
      http::async_write(stream, message_,
                        asio::bind_executor(strand_, [self = shared_from_this()](beast::error_code ec, size_t) {
                          self->OnWritten(ec);
                        }));
    });
  }

  void OnWritten(beast::error_code ec) {
    if (timed_out_) return Finish(TimedOut());
    if (ec) {
      if (RetryOnFreshConnection()) return;
      return Finish(Fail({FailureKind::kConnection, "write failed: " + ec.message()}));
    }
    // The head first, on its own: Beast's eager whole-message read lets a
    // Content-Length over the body limit pass (it resumes parsing after the limit's
    // error), so the limit is checked when the head alone has been read.
    WithStream(*connection_, [this](auto& stream) {
      http::async_read_header(stream, connection_->buffer, *parser_,
                              asio::bind_executor(strand_, [self = shared_from_this()](beast::error_code ec, size_t) {
                                self->OnHead(ec);
                              }));
    });
  }

  void OnHead(beast::error_code ec) {
    if (ReadFailed(ec)) return;
    WithStream(*connection_, [this](auto& stream) {
      http::async_read(stream, connection_->buffer, *parser_,
                       asio::bind_executor(strand_, [self = shared_from_this()](beast::error_code ec, size_t) {
                         self->OnRead(ec);
                       }));
    });
  }

  void OnRead(beast::error_code ec) {
    if (ReadFailed(ec)) return;
    HttpResult result;
    result.ok = true;
    result.response.status = static_cast<int>(parser_->get().result_int());
    result.response.body = std::move(parser_->get().body());
    if (parser_->keep_alive() && connection_->buffer.size() == 0) {
      pool_->Give(origin_, std::move(connection_));
    }
    Finish(std::move(result));
  }

  // Ends the exchange when a read went wrong (or the deadline passed meanwhile) and
  // says so; a reused connection that failed before any byte of the reply is retried.
  bool ReadFailed(beast::error_code ec) {
    if (timed_out_) {
      Finish(TimedOut());
      return true;
    }
    if (!ec) return false;
    if (!parser_->got_some() && RetryOnFreshConnection()) return true;
    Finish(Fail(ReadFailure(ec, parser_->got_some())));
    return true;
  }

  // A kept-alive connection may have been closed by the server while idle: such a
  // connection fails before any byte of a reply, and the request goes again once on
  // a new connection.
  bool RetryOnFreshConnection() {
    if (!reused_) return false;
    reused_ = false;
    Connect();
    return true;
  }

  HttpResult TimedOut() const {
    return Fail({FailureKind::kTimeout, "timeout after " + std::to_string(timeout_.count()) + " ms"});
  }

  static HttpResult Fail(Failure failure) {
    HttpResult result;
    result.failure = std::move(failure);
    return result;
  }

  void Finish(HttpResult result) {
    if (finished_) return;
    finished_ = true;
    timer_.cancel();
    if (connection_) {
      beast::error_code ignored;
      connection_->Socket().close(ignored);
    }
    done_(std::move(result));
  }

  std::shared_ptr<Pool> pool_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::steady_timer timer_;
  tcp::resolver resolver_;
  const std::chrono::milliseconds timeout_;
  HttpClient::Callback done_;
  HttpRequest request_;
  EngineUrl url_;
  std::string origin_;
  http::request<http::string_body> message_;
  std::unique_ptr<Connection> connection_;
  std::optional<http::response_parser<http::string_body>> parser_;
  bool reused_ = false;
  bool timed_out_ = false;
  bool finished_ = false;
};

class BeastHttpClient : public HttpClient {
 public:
  explicit BeastHttpClient(std::shared_ptr<Pool> pool) : pool_(std::move(pool)) {}

  void Send(HttpRequest request, Callback done) override {
    std::make_shared<Exchange>(pool_, std::move(request), std::move(done))->Start();
  }

 private:
  std::shared_ptr<Pool> pool_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(asio::io_context& io, const HttpClientOptions& options, std::string& error) {
  ssl::context tls(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
  tls.set_verify_mode(ssl::verify_peer);
  beast::error_code ec;
  tls.set_default_verify_paths(ec);
  if (ec) {
    error = "cannot load the system's certificate authorities: " + ec.message();
    return nullptr;
  }
  if (!options.ca_file.empty()) {
    tls.load_verify_file(options.ca_file, ec);
    if (ec) {
      error = "cannot load the CA file " + options.ca_file + ": " + ec.message();
      return nullptr;
    }
  }
  return std::make_unique<BeastHttpClient>(std::make_shared<Pool>(io, std::move(tls), options.max_idle_connections));
}
