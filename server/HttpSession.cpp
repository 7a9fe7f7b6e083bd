#include "server/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <cstdio>

#include "platform/base/Log.h"
#include "server/HttpServer.h"

namespace kelvora::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

constexpr std::size_t kHeaderLimit = 8 * 1024;

// Keeps log lines one line long and free of control bytes from the client.
std::string Printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (unsigned char c : text.substr(0, limit)) out += (c < 0x21 || c > 0x7E || c == '"') ? '?' : static_cast<char>(c);
  return out;
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket&& socket, HttpServer& server)
    : stream_(std::move(socket)), server_(server) {
  boost::system::error_code ec;
  auto remote = stream_.socket().remote_endpoint(ec);
  client_ = ec ? "unknown" : remote.address().to_string();
}

HttpSession::~HttpSession() { server_.Unregister(this); }

void HttpSession::Start() {
  net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
}

void HttpSession::RequestShutdown() {
  net::post(stream_.get_executor(), [self = shared_from_this()] {
    if (!self->busy_) self->Close();
  });
}

void HttpSession::ReadHeader() {
  if (server_.IsStopping()) return Close();
  busy_ = false;
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  parser_->body_limit(static_cast<std::uint64_t>(server_.Settings().maxBodyBytes));
  // One deadline for the idle wait and the whole request, so a trickling client cannot hold on.
  stream_.expires_after(std::chrono::seconds(server_.Settings().requestTimeoutSeconds));
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

void HttpSession::OnHeader(beast::error_code ec) {
  if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted ||
      ec == net::error::connection_reset || ec == net::error::eof)
    return Close();
  busy_ = true;
  started_ = std::chrono::steady_clock::now();
  if (ec == http::error::body_limit) return Fail(413, "too-large");
  if (ec == http::error::header_limit) return Fail(431, "header-too-large");
  if (ec) return Fail(400, "bad-http");
  auto& header = parser_->get();
  method_ = std::string(header.method_string());
  std::string_view target(header.target().data(), header.target().size());
  path_ = std::string(target.substr(0, target.find('?')));
  version_ = header.version();
  keepAlive_ = header.keep_alive();
  auto expect = header[http::field::expect];
  if (beast::iequals(expect, "100-continue")) {
    // Clients that wait for the go-ahead before sending the body.
    auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, version_);
    http::async_write(stream_, *cont, [self = shared_from_this(), cont](beast::error_code wec, std::size_t) {
      if (wec) return self->Close();
      self->ReadBody();
    });
    return;
  }
  ReadBody();
}

void HttpSession::ReadBody() {
  // A small request usually arrives whole with its header: parse what is buffered first and
  // skip another trip through the reactor when that completes it.
  while (!parser_->is_done() && buffer_.size() > 0) {
    beast::error_code ec;
    auto used = parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    if (ec == http::error::need_more) break;
    if (ec) return OnBody(ec);
    if (used == 0) break;
  }
  if (parser_->is_done()) return OnBody({});
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

void HttpSession::OnBody(beast::error_code ec) {
  if (ec == beast::error::timeout || ec == net::error::operation_aborted || ec == http::error::end_of_stream ||
      ec == net::error::connection_reset || ec == net::error::eof || ec == http::error::partial_message)
    return Close();
  if (ec == http::error::body_limit) return Fail(413, "too-large");
  if (ec) return Fail(400, "bad-http");
  Dispatch();
}

void HttpSession::Fail(int status, const char* outcome) {
  keepAlive_ = false;
  if (method_.empty()) method_ = "-";
  if (path_.empty()) path_ = "-";
  Respond(HttpResponse::Json(status, R"({"result":"no"})", outcome));
}

void HttpSession::Dispatch() {
  stream_.expires_never();  // the handler's own limits apply while it works
  auto message = parser_->release();
  HttpRequest request{method_, path_, std::move(message.body()), client_};
  auto self = shared_from_this();
  // dispatch: a handler that answers at once, on this strand, replies without another queue hop.
  server_.Handler().Handle(std::move(request), [self](HttpResponse response) {
    net::dispatch(self->stream_.get_executor(),
                  [self, response = std::move(response)]() mutable { self->Respond(std::move(response)); });
  });
}

void HttpSession::Respond(HttpResponse response) {
  bool keepAlive = keepAlive_ && !server_.IsStopping();
  response_ = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status), version_);
  response_->set(http::field::server, "kelvora-server");
  response_->set(http::field::content_type, response.contentType);
  response_->set(http::field::cache_control, "no-store");
  response_->keep_alive(keepAlive);
  response_->body() = std::move(response.body);
  response_->prepare_payload();
  if (server_.Settings().accessLog) WriteAccessLog(response);
  stream_.expires_after(std::chrono::seconds(server_.Settings().writeTimeoutSeconds));
  http::async_write(stream_, *response_, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
    self->OnWrite(keepAlive, ec);
  });
}

void HttpSession::OnWrite(bool keepAlive, beast::error_code ec) {
  response_.reset();
  if (ec || !keepAlive) return Close();
  ReadHeader();
}

void HttpSession::Close() {
  busy_ = false;
  beast::error_code ec;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
  stream_.close();
}

void HttpSession::WriteAccessLog(const HttpResponse& response) {
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", ms);
  // Paths only, never bodies or queries: those carry codes and passkeys.
  platform::Log::Info("access client=" + client_ + " method=" + Printable(method_, 16) + " path=" +
                      Printable(path_, 128) + " status=" + std::to_string(response.status) +
                      " outcome=" + (response.outcome.empty() ? "-" : response.outcome) +
                      " bytes_out=" + std::to_string(response_->body().size()) + " ms=" + elapsed);
}

}  // namespace kelvora::server
