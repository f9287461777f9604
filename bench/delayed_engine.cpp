// An OpenAI-compatible chat-completions server for the engine load benchmark: it
// answers every POST .../chat/completions with "fake: " + the last message, after a
// fixed delay, on keep-alive connections. The tests' Python fake engine speaks more
// (faults, recording, the other protocol) but needs most of a core for 256
// connections at 50 ms; this one needs a small part of one, so the reference row
// measures the delay and not the fake, and the gateway's row its own overhead.
//
// Usage: delayed_engine DELAY_MS
// Binds 127.0.0.1 on a free port and prints "listening on 127.0.0.1:PORT".

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kBodyLimit = 1 << 20;

// The content of the request's last message, if the body is a chat completion request.
std::optional<std::string> LastMessage(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  const auto messages = body.find("messages");
  if (messages == body.end() || !messages->is_array() || messages->empty() || !messages->back().is_object()) {
    return std::nullopt;
  }
  const auto content = messages->back().find("content");
  if (content == messages->back().end() || !content->is_string()) return std::nullopt;
  return content->get<std::string>();
}

// "fake: " + the last message's content, as a chat completion; 400 for anything else.
http::response<http::string_body> ReplyTo(const http::request<http::string_body>& request) {
  http::response<http::string_body> reply{http::status::ok, request.version()};
  reply.set(http::field::content_type, "application/json");
  reply.keep_alive(request.keep_alive());
  const std::optional<std::string> text =
      LastMessage(nlohmann::json::parse(request.body(), nullptr, /*allow_exceptions=*/false));
  if (request.method() != http::verb::post || !request.target().ends_with("/chat/completions") || !text) {
    reply.result(http::status::bad_request);
    reply.body() = R"({"error":"bad request"})";
  } else {
    reply.body() = nlohmann::json{
        {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", "fake: " + *text}}}}}}}
                       .dump();
  }
  reply.prepare_payload();
  return reply;
}

// One client connection: read a request, wait the delay, answer, read the next.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::chrono::milliseconds delay)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), delay_(delay) {}

  void Read() {
    parser_.emplace();
    parser_->body_limit(kBodyLimit);
    http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, size_t) {
      if (!error) self->Delay();
    });
  }

 private:
  void Delay() {
    timer_.expires_after(delay_);
    timer_.async_wait([self = shared_from_this()](beast::error_code) { self->Answer(); });
  }

  void Answer() {
    reply_ = ReplyTo(parser_->get());
    http::async_write(socket_, reply_, [self = shared_from_this()](beast::error_code error, size_t) {
      if (!error && self->reply_.keep_alive()) self->Read();
    });
  }

  tcp::socket socket_;
  asio::steady_timer timer_;
  const std::chrono::milliseconds delay_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> reply_;
};

void Accept(tcp::acceptor& acceptor, std::chrono::milliseconds delay) {
  acceptor.async_accept([&acceptor, delay](beast::error_code error, tcp::socket socket) {
    if (!error) std::make_shared<Session>(std::move(socket), delay)->Read();
    Accept(acceptor, delay);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: delayed_engine DELAY_MS\n");
    return 2;
  }
  const std::chrono::milliseconds delay{std::atol(argv[1])};
  asio::io_context io{1};
  const tcp::endpoint loopback{asio::ip::make_address("127.0.0.1"), 0};
  tcp::acceptor acceptor{io, loopback.protocol()};
  acceptor.bind(loopback);
  acceptor.listen(1024);
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(acceptor.local_endpoint().port()));
  std::fflush(stdout);
  Accept(acceptor, delay);
  io.run();
}
