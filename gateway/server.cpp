#include "server.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <cstdio>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "access_log.h"
#include "query.h"
#include "reply.h"
#include "request_line.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kLineSlack = 4 * 1024;  // the path, the other parameters and the version
constexpr size_t kHeaderFieldsLimit = 8 * 1024;
constexpr size_t kBodyLimit = 4 * 1024;
constexpr auto kWriteTimeout = std::chrono::seconds(30);
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kReadChunk = 16 * 1024;

std::string EndpointText(const tcp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return host + ":" + std::to_string(endpoint.port());
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

std::string_view View(const beast::flat_buffer& buffer) {
  return {static_cast<const char*>(buffer.data().data()), buffer.size()};
}

bool IsParseError(const beast::error_code& ec) {
  return ec.category() == make_error_code(http::error::bad_target).category() && ec != http::error::end_of_stream &&
         ec != http::error::partial_message;
}

// The method as the log shows it: a garbled request line might hold anything, the
// user's text too, so only a method HTTP knows is shown, else "?".
std::string LoggedMethod(std::string_view method) {
  return http::string_to_verb(beast::string_view(method.data(), method.size())) == http::verb::unknown
             ? "?"
             : std::string(method);
}

class Session;

}  // namespace

struct GatewayServer::Core {
  Core(asio::io_context& io, const ServerSettings& settings, TranslationService& service)
      : settings(settings), service(service), io(io), acceptor(asio::make_strand(io)), retry(acceptor.get_executor()) {
#ifndef _WIN32
    // Caught from now on, so that a signal sent as soon as the address is announced
    // stops the server in order.
    signals.emplace(acceptor.get_executor(), SIGINT, SIGTERM);
    signals->async_wait([this](beast::error_code ec, int) {
      if (!ec) Stop();
    });
#endif
  }

  void Accept();
  void OnAccept(beast::error_code ec, tcp::socket socket);
  void Stop();
  // The connection's place among those counted, or nullopt when max_connections are open.
  std::optional<std::list<std::weak_ptr<Session>>::iterator> Register(std::weak_ptr<Session> session);
  void Unregister(std::list<std::weak_ptr<Session>>::iterator position);
  static void Log(const AccessRecord& record);

  const ServerSettings settings;
  TranslationService& service;
  asio::io_context& io;
  tcp::acceptor acceptor;     // on a strand of its own, as are retry, signals and Stop()'s work
  asio::steady_timer retry;  // after a failed accept
  std::optional<asio::signal_set> signals;
  std::atomic<bool> stopping{false};
  std::mutex sessionsMutex;
  std::list<std::weak_ptr<Session>> sessions;
};

namespace {

// One connection: reads requests one after another and answers each. Everything
// runs on the connection's strand; a deadline timer cancels a read or write that
// takes too long.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, GatewayServer::Core& core)
      : core_(core),
        socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        lineLimit_(3 * core.settings.endpoint.maxTextBytes + kLineSlack) {
    beast::error_code ignored;
    peer_ = EndpointText(socket_.remote_endpoint(ignored));
  }

  ~Session() {
    if (registration_) core_.Unregister(*registration_);
  }

  auto Executor() { return socket_.get_executor(); }

  // Counts the connection in, or refuses it when too many are open.
  void Begin() {
    registration_ = core_.Register(weak_from_this());
    if (registration_) return WaitForRequest();
    BeginRequest();
    Fail(503);
  }

  // The server stops: an idle connection closes now, any other after its reply.
  void OnStop() {
    if (state_ == State::kIdle) Close();
  }

 private:
  enum class State { kIdle, kReading, kAnswering, kWriting, kLingering, kClosed };

  void WaitForRequest() {
    parser_.reset();
    job_.reset();
    method_.clear();
    path_.clear();
    version_ = 11;
    head_ = false;
    keepAlive_ = false;
    scanned_ = 0;
    // A long request leaves a large buffer behind; a kept-alive connection need not hold it.
    if (buffer_.capacity() > 4 * kReadChunk) buffer_.shrink_to_fit();
    if (buffer_.size() > 0) {
      BeginRequest();  // the next request came along with the last one
    } else {
      if (core_.stopping) return Close();
      state_ = State::kIdle;
      ArmDeadline(Clock::now() + core_.settings.idleTimeout);
    }
    ReadLine();
  }

  void BeginRequest() {
    state_ = State::kReading;
    arrival_ = std::chrono::system_clock::now();
    start_ = Clock::now();
    ArmDeadline(start_ + core_.settings.headerTimeout);
  }

  // Reads up to the end of the request line, then hands the line, its target
  // made acceptable to the parser, to ReadRequest(). Blank lines before a
  // request are skipped.
  void ReadLine() {
    for (;;) {
      const std::string_view data = View(buffer_);
      const size_t end = data.find('\n', scanned_);
      if (end == std::string_view::npos) {
        scanned_ = data.size();
        if (data.size() > lineLimit_ + 1) return Fail(414);
        socket_.async_read_some(buffer_.prepare(std::min(kReadChunk, lineLimit_ + 2 - data.size())),
                                beast::bind_front_handler(&Session::OnLineRead, shared_from_this()));
        return;
      }
      const bool crlf = end > 0 && data[end - 1] == '\r';
      const std::string_view line = data.substr(0, crlf ? end - 1 : end);
      if (line.size() > lineLimit_) return Fail(414);
      if (line.empty()) {
        buffer_.consume(end + 1);
        scanned_ = 0;
        continue;
      }
      return ReadRequest(data.substr(0, end + 1), line);
    }
  }

  void OnLineRead(beast::error_code ec, size_t bytes) {
    if (ec) return OnReadError(ec);
    buffer_.commit(bytes);
    if (state_ == State::kIdle) BeginRequest();
    ReadLine();
  }

  void ReadRequest(std::string_view rawLine, std::string_view line) {
    const std::string escaped = EscapeRequestTarget(line);
    const size_t methodEnd = escaped.find(' ');
    if (methodEnd != std::string::npos) {
      method_ = LoggedMethod(std::string_view(escaped).substr(0, methodEnd));
      path_ = SplitTarget(std::string_view(escaped).substr(methodEnd + 1, escaped.rfind(' ') - methodEnd - 1)).path;
    }
    if (escaped.size() + 2 != rawLine.size() || escaped != line) {
      // The parser reads the escaped line, then what followed the raw one.
      beast::flat_buffer rebuilt;
      const std::string_view rest = View(buffer_).substr(rawLine.size());
      char* out = static_cast<char*>(rebuilt.prepare(escaped.size() + 2 + rest.size()).data());
      out = std::copy(escaped.begin(), escaped.end(), out);
      *out++ = '\r';
      *out++ = '\n';
      std::copy(rest.begin(), rest.end(), out);
      rebuilt.commit(escaped.size() + 2 + rest.size());
      buffer_ = std::move(rebuilt);
    }
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(escaped.size() + 2 + kHeaderFieldsLimit));
    parser_->body_limit(kBodyLimit);
    http::async_read(socket_, buffer_, *parser_, beast::bind_front_handler(&Session::OnRequest, shared_from_this()));
  }

  void OnRequest(beast::error_code ec, size_t) {
    if (ec) return OnReadError(ec);
    const http::request<http::string_body>& request = parser_->get();
    state_ = State::kAnswering;
    timer_.cancel();
    head_ = request.method() == http::verb::head;
    version_ = request.version() == 10 ? 10 : 11;
    keepAlive_ = request.keep_alive();
    std::variant<Reply, TranslationJob, StatusPage> answer =
        Answer(View(request.method_string()), View(request.target()), core_.settings.endpoint);
    if (auto* reply = std::get_if<Reply>(&answer)) return Send(std::move(*reply));
    if (auto* page = std::get_if<StatusPage>(&answer)) {
      if (*page == StatusPage::kHealth) return Send(Reply{200, core_.service.HealthJson()});
      return Send(Reply{200, core_.service.MetricsText(), kPrometheusType});
    }
    job_ = std::move(std::get<TranslationJob>(answer));
    core_.service.Translate(*job_, [self = shared_from_this()](std::string translation) {
      asio::dispatch(self->Executor(), [self, translation = std::move(translation)] {
        const TranslationJob& job = *self->job_;
        self->Send(Reply{200, WriteTranslationReply(job.from, job.to, job.text, translation)});
      });
    });
  }

  void OnReadError(beast::error_code ec) {
    if (ec == asio::error::operation_aborted && deadlinePassed_)
      return state_ == State::kIdle ? Close() : Fail(408);
    if (ec == http::error::header_limit) return Fail(431);
    if (ec == http::error::body_limit) return Fail(413);
    if (IsParseError(ec)) return Fail(400);
    Close();  // the peer closed or reset the connection, or the server stops
  }

  // Answers a request that could not be read, then closes the connection.
  void Fail(int status) {
    keepAlive_ = false;
    Send(ProtocolErrorReply(status));
  }

  void Send(Reply reply) {
    state_ = State::kWriting;
    keepAlive_ = keepAlive_ && !core_.stopping;
    response_ = {};
    response_.version(version_);
    response_.result(reply.status);
    response_.set(http::field::server, "fanyi-gateway");
    response_.set(http::field::content_type, beast::string_view(reply.contentType.data(), reply.contentType.size()));
    if (reply.status == 405) response_.set(http::field::allow, "GET, HEAD");
    response_.keep_alive(keepAlive_);
    response_.body() = std::move(reply.body);
    response_.prepare_payload();
    if (head_) response_.body().clear();  // Content-Length still tells the size of the GET reply
    ArmDeadline(Clock::now() + kWriteTimeout);
    http::async_write(socket_, response_, beast::bind_front_handler(&Session::OnSent, shared_from_this()));
  }

  void OnSent(beast::error_code ec, size_t bytes) {
    const int status = static_cast<int>(response_.result_int());
    const Clock::duration took = Clock::now() - start_;
    Core::Log(AccessRecord{arrival_, peer_, method_.empty() ? "-" : method_, path_, status, bytes, took});
    core_.service.CountReply(status, took);
    if (ec) return Close();
    if (!keepAlive_) return Linger();
    WaitForRequest();
  }

  // Ends a connection after its last reply: closes the sending side and drops what
  // the peer still sends, so that the reply is not lost to a reset of a connection
  // with unread input.
  void Linger() {
    state_ = State::kLingering;
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    ArmDeadline(Clock::now() + kLingerTime);
    Discard();
  }

  void Discard() {
    socket_.async_read_some(buffer_.prepare(kReadChunk), [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Close();
      self->Discard();
    });
  }

  void Close() {
    state_ = State::kClosed;
    timer_.cancel();
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  void ArmDeadline(Clock::time_point when) {
    deadlinePassed_ = false;
    timer_.expires_at(when);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      // A timer re-armed after this wait had completed shows a later expiry.
      if (ec || self->timer_.expiry() > Clock::now()) return;
      self->deadlinePassed_ = true;
      beast::error_code ignored;
      self->socket_.cancel(ignored);
    });
  }

  using Core = GatewayServer::Core;
  Core& core_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  const size_t lineLimit_;
  std::optional<std::list<std::weak_ptr<Session>>::iterator> registration_;
  std::string peer_;

  State state_ = State::kIdle;
  bool deadlinePassed_ = false;
  beast::flat_buffer buffer_;
  size_t scanned_ = 0;  // bytes of buffer_ known to hold no line break

  // The request being answered.
  std::chrono::system_clock::time_point arrival_;
  Clock::time_point start_;
  std::string method_;
  std::string path_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<TranslationJob> job_;
  unsigned version_ = 11;
  bool head_ = false;
  bool keepAlive_ = false;
  http::response<http::string_body> response_;
};

}  // namespace

void GatewayServer::Core::Accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket));
  });
}

void GatewayServer::Core::OnAccept(beast::error_code ec, tcp::socket socket) {
  if (stopping) return;
  if (ec) {
    if (ec == asio::error::operation_aborted) return;
    // Out of descriptors or memory, say: wait a little rather than spin.
    std::fprintf(stderr, "accept failed: %s\n", ec.message().c_str());
    retry.expires_after(std::chrono::milliseconds(100));
    retry.async_wait([this](beast::error_code ec) {
      if (!ec && !stopping) Accept();
    });
    return;
  }
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  auto session = std::make_shared<Session>(std::move(socket), *this);
  asio::dispatch(session->Executor(), [session] { session->Begin(); });
  Accept();
}

void GatewayServer::Core::Stop() {
  asio::post(acceptor.get_executor(), [this] {
    if (stopping.exchange(true)) return;
    beast::error_code ignored;
    acceptor.close(ignored);
    retry.cancel();
    if (signals) {
      signals->cancel();
      signals->clear(ignored);  // a second signal ends the program at once
    }
    // Taken out under the lock, told outside it: dropping the last reference to a
    // connection ends it, and its destructor takes the lock.
    std::vector<std::shared_ptr<Session>> live;
    {
      std::lock_guard lock(sessionsMutex);
      for (const std::weak_ptr<Session>& weak : sessions)
        if (std::shared_ptr<Session> session = weak.lock()) live.push_back(std::move(session));
    }
    for (const std::shared_ptr<Session>& session : live)
      asio::post(session->Executor(), [session] { session->OnStop(); });
  });
}

std::optional<std::list<std::weak_ptr<Session>>::iterator> GatewayServer::Core::Register(
    std::weak_ptr<Session> session) {
  std::lock_guard lock(sessionsMutex);
  if (sessions.size() >= static_cast<size_t>(settings.maxConnections)) return std::nullopt;
  return sessions.insert(sessions.end(), std::move(session));
}

void GatewayServer::Core::Unregister(std::list<std::weak_ptr<Session>>::iterator position) {
  std::lock_guard lock(sessionsMutex);
  sessions.erase(position);
}

void GatewayServer::Core::Log(const AccessRecord& record) {
  const std::string line = FormatAccessLine(record);
  std::fwrite(line.data(), 1, line.size(), stderr);  // one write, so lines of several threads do not mix
}

ServerSettings ServerSettingsOf(const GatewayConfig& config) {
  return ServerSettings{EndpointSettings{config.clientKey, config.maxTextBytes}, config.maxConnections,
                        config.headerTimeout, config.idleTimeout};
}

GatewayServer::GatewayServer(asio::io_context& io, const ServerSettings& settings, TranslationService& service)
    : core_(std::make_unique<Core>(io, settings, service)) {}

GatewayServer::~GatewayServer() = default;

bool GatewayServer::Listen(const ListenAddress& address, std::string& error) {
  const std::string named = address.host.find(':') == std::string::npos ? address.host : "[" + address.host + "]";
  const std::string where = named + ":" + std::to_string(address.port);
  beast::error_code ec;
  const asio::ip::address ip = asio::ip::make_address(address.host, ec);
  if (ec) {
    error = "cannot listen on " + where + ": not an IP address";
    return false;
  }
  const tcp::endpoint endpoint(ip, address.port);
  tcp::acceptor& acceptor = core_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
#ifndef _WIN32
  // Lets a restarted gateway take its port while old connections wait out TIME_WAIT.
  // (On Windows the option would let two servers share a port.)
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
#endif
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + where + ": " + ec.message();
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

std::string GatewayServer::LocalAddress() const {
  beast::error_code ignored;
  return EndpointText(core_->acceptor.local_endpoint(ignored));
}

void GatewayServer::Run(int threads) {
  core_->Accept();
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back([this] { core_->io.run(); });
  core_->io.run();
  for (std::thread& thread : pool) thread.join();
}

void GatewayServer::Stop() { core_->Stop(); }
