// SPDX-License-Identifier: GPL-3.0-or-later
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

// Drives one HTTP connection as a chain of asynchronous steps: a TLS handshake where needed,
// ReadHeader, OnHeader, ReadBody, OnBody, Dispatch, Respond, OnWrite, and back to ReadHeader while
// the connection is kept alive. Each pending step holds a shared pointer to the session, which
// keeps it alive until the step ends; the destructor then unregisters it from the server. Work
// asked for from outside is moved onto the stream's executor before it touches session state.
// Malformed or oversized requests go through Fail, which replies and then closes, while broken
// connections close without a reply.
constexpr std::size_t kHeaderLimit = 8 * 1024;

// Keeps log lines one line long and free of control bytes from the client.
std::string Printable(std::string_view text, std::size_t limit) {
  std::string out;
  // Spaces (0x20) are replaced as well, because the access log separates its fields with them: `/a
  // b` is logged as `/a?b`.
  for (unsigned char c : text.substr(0, limit)) out += (c < 0x21 || c > 0x7E || c == '"') ? '?' : static_cast<char>(c);
  return out;
}

// Every value of a header that may be repeated, joined as one list.
std::string Joined(const http::request_parser<http::string_body>::value_type& header, beast::string_view name) {
  std::string out;
  auto range = header.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    // Two header lines with the values `a` and `b` give `a,b`; an absent header gives an empty
    // string.
    if (!out.empty()) out += ',';
    out.append(it->value().data(), it->value().size());
  }
  return out;
}

template <class Stream>
constexpr bool kIsTls = !std::is_same_v<Stream, beast::tcp_stream>;

template <class Stream>
Stream MakeStream(net::ip::tcp::socket&& socket, const std::shared_ptr<net::ssl::context>& tls) {
  if constexpr (kIsTls<Stream>) {
    // Dereferences the context, so a TLS session must be built with a non-null one; the
    // constructor's default of nullptr suits plain sessions only.
    return Stream(std::move(socket), *tls);
  } else {
    (void)tls;
    return Stream(std::move(socket));
  }
}

}  // namespace

// Members are initialised in the order the class declares them, so tls_ is set before MakeStream
// reads it and peer_ before client_ copies it. Starting client_ as the peer gives the log an
// address when the first request fails before OnHeader has worked out the client.
template <class Stream>
HttpSession<Stream>::HttpSession(net::ip::tcp::socket&& socket, HttpServer& server, std::string peer,
                                 std::shared_ptr<net::ssl::context> tls)
    : tls_(std::move(tls)),
      stream_(MakeStream<Stream>(std::move(socket), tls_)),
      server_(server),
      peer_(std::move(peer)),
      client_(peer_) {}

template <class Stream>
HttpSession<Stream>::~HttpSession() {
  server_.Unregister(this, peer_);
}

template <class Stream>
void HttpSession<Stream>::Start() {
  net::dispatch(Tcp().get_executor(), [self = Self()] {
    if constexpr (kIsTls<Stream>) {
      // Covers the handshake alone: ReadHeader sets a new deadline afterwards, so a TLS client
      // gets this time once for the handshake and once more for its first request.
      self->Tcp().expires_after(std::chrono::seconds(self->server_.Settings().firstRequestTimeoutSeconds));
      self->stream_.async_handshake(net::ssl::stream_base::server, [self](beast::error_code ec) {
        if (ec) {
          self->server_.CountFailedHandshake();
          return self->Close();
        }
        self->ReadHeader();
      });
    } else {
      self->ReadHeader();
    }
  });
}

template <class Stream>
void HttpSession<Stream>::RequestShutdown() {
  net::post(Tcp().get_executor(), [self = Self()] {
    // busy_ is read on the executor that also changes it, so it needs no lock. A busy session is
    // left to finish: Respond and ReadHeader check IsStopping and end the connection after the
    // reply.
    if (!self->busy_) self->Close();
  });
}

template <class Stream>
void HttpSession<Stream>::CloseSoon() {
  net::post(Tcp().get_executor(), [self = Self()] { self->Close(); });
}

template <class Stream>
void HttpSession<Stream>::ReadHeader() {
  // Catches a shutdown that began while the previous reply was being written, when RequestShutdown
  // found the session busy and left it open.
  if (server_.IsStopping()) return Close();
  busy_ = false;
  // A Beast parser handles a single message, so each request needs a new one. buffer_ is kept,
  // since it may already hold the start of the next request.
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  parser_->body_limit(static_cast<std::uint64_t>(server_.Settings().maxBodyBytes));
  // One deadline for the idle wait and the whole request, so a trickling client cannot hold on;
  // a connection that has not sent its first request yet gets the shorter one.
  int seconds = first_ ? server_.Settings().firstRequestTimeoutSeconds : server_.Settings().requestTimeoutSeconds;
  Tcp().expires_after(std::chrono::seconds(seconds));
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = Self()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

template <class Stream>
void HttpSession<Stream>::OnHeader(beast::error_code ec) {
  // The connection ended or timed out, so there is nobody to answer. Testing this first also means
  // that such a session does not claim a first request.
  if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted ||
      ec == net::error::connection_reset || ec == net::error::eof || ec == net::ssl::error::stream_truncated)
    return Close();
  // Shed and ClaimFirstRequest both move the state away from fresh by compare-exchange, so only
  // one of them can win: a session is either shed or served.
  if (first_ && !ClaimFirstRequest()) return Close();  // shed to make room for another
  first_ = false;
  busy_ = true;
  // Taken once the header is in, so the logged time leaves out the idle wait before the request
  // but includes reading the body.
  started_ = std::chrono::steady_clock::now();
  // Beast compares a declared Content-Length with the body limit while parsing the header, so an
  // oversized upload can be refused before its body is read.
  if (ec == http::error::body_limit) return Fail(413, "too-large");
  if (ec == http::error::header_limit) return Fail(431, "header-too-large");
  if (ec) return Fail(400, "bad-http");
  auto& header = parser_->get();
  method_ = std::string(header.method_string());
  std::string_view target(header.target().data(), header.target().size());
  // Copied because Dispatch releases the parser's message, while the access log needs the path
  // later. `/a?b=1` gives `/a`; without a `?`, find returns npos and the whole target is taken.
  path_ = std::string(target.substr(0, target.find('?')));
  version_ = header.version();
  keepAlive_ = header.keep_alive();
  // Behind a trusted proxy one connection may carry many clients: decide per request, from the
  // one header the proxy writes (a client's own copy of the other one is never read).
  const auto proxyHeader = server_.ProxyHeader();
  const auto headerName = TrustedProxies::HeaderName(proxyHeader);
  client_ = server_.Proxies().ClientOf(peer_, Joined(header, beast::string_view(headerName.data(), headerName.size())),
                                       proxyHeader);
  auto expect = header[http::field::expect];
  if (beast::iequals(expect, "100-continue")) {
    // Clients that wait for the go-ahead before sending the body.
    auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, version_);
    // async_write only refers to the message, so the captured `cont` has to keep it alive until
    // the write ends.
    http::async_write(stream_, *cont, [self = Self(), cont](beast::error_code wec, std::size_t) {
      if (wec) return self->Close();
      self->ReadBody();
    });
    return;
  }
  ReadBody();
}

template <class Stream>
void HttpSession<Stream>::ReadBody() {
  // A small request usually arrives whole with its header: parse what is buffered first and
  // skip another trip through the reactor when that completes it.
  while (!parser_->is_done() && buffer_.size() > 0) {
    beast::error_code ec;
    auto used = parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    // Not a failure: the buffered bytes stop short of the next complete piece, and async_read
    // below carries on with the same buffer and parser.
    if (ec == http::error::need_more) break;
    if (ec) return OnBody(ec);
    // Without this, a call that consumes nothing would repeat for ever.
    if (used == 0) break;
  }
  if (parser_->is_done()) return OnBody({});
  http::async_read(stream_, buffer_, *parser_,
                   [self = Self()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

template <class Stream>
void HttpSession<Stream>::OnBody(beast::error_code ec) {
  if (ec == beast::error::timeout || ec == net::error::operation_aborted || ec == http::error::end_of_stream ||
      ec == net::error::connection_reset || ec == net::error::eof || ec == http::error::partial_message ||
      ec == net::ssl::error::stream_truncated)
    return Close();
  // Reached by a body that declares no length, such as a chunked one, and outgrows the limit while
  // being read.
  if (ec == http::error::body_limit) return Fail(413, "too-large");
  if (ec) return Fail(400, "bad-http");
  Dispatch();
}

template <class Stream>
void HttpSession<Stream>::Fail(int status, const char* outcome) {
  // The rest of a refused request may still be unread, and on a kept connection it would be parsed
  // as the next request.
  keepAlive_ = false;
  if (method_.empty()) method_ = "-";
  if (path_.empty()) path_ = "-";
  Respond(HttpResponse::Json(status, R"({"result":"no"})", outcome));
}

template <class Stream>
void HttpSession<Stream>::Dispatch() {
  Tcp().expires_never();  // the handler's own limits apply while it works
  auto message = parser_->release();
  // Only the body is moved out, so the target and the header fields read from `message` below are
  // still intact.
  HttpRequest request{method_, path_, std::move(message.body()), client_};
  std::string_view target(message.target().data(), message.target().size());
  if (auto q = target.find('?'); q != std::string_view::npos) request.query = std::string(target.substr(q + 1));
  request.acceptEncoding = Joined(message, "Accept-Encoding");
  request.ifNoneMatch = Joined(message, "If-None-Match");
  auto self = Self();
  // dispatch: a handler that answers at once, on this strand, replies without another queue hop.
  server_.Handler().Handle(std::move(request), [self](HttpResponse response) {
    net::dispatch(self->Tcp().get_executor(),
                  [self, response = std::move(response)]() mutable { self->Respond(std::move(response)); });
  });
}

template <class Stream>
void HttpSession<Stream>::Respond(HttpResponse response) {
  // Decided once and passed on to OnWrite, so that what the Connection header announces is also
  // what happens, even if the server starts stopping during the write.
  bool keepAlive = keepAlive_ && !server_.IsStopping();
  response_ = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status), version_);
  response_->set(http::field::server, "kelvora-server");
  response_->set(http::field::content_type, response.contentType);
  response_->set(http::field::cache_control, "no-store");
  // set replaces a field of the same name, so a handler's own Cache-Control wins over the
  // `no-store` above.
  for (const auto& [name, value] : response.headers) response_->set(name, value);
  response_->keep_alive(keepAlive);
  response_->body() = std::move(response.body);
  // Beast throws here if a 204 or 304 response has a non-empty body.
  response_->prepare_payload();
  // The body has been moved out of `response` by now, so the log takes its size from response_.
  if (server_.Settings().accessLog) WriteAccessLog(response);
  if (method_ == "HEAD") {
    // The length the GET would have, without its body.
    auto length = response_->body().size();
    response_->body().clear();
    if (response_->has_content_length()) response_->content_length(length);
  }
  // Dispatch switched the deadline off, so the write needs one of its own against a client that
  // stops reading.
  Tcp().expires_after(std::chrono::seconds(server_.Settings().writeTimeoutSeconds));
  http::async_write(stream_, *response_, [self = Self(), keepAlive](beast::error_code ec, std::size_t) {
    self->OnWrite(keepAlive, ec);
  });
}

template <class Stream>
void HttpSession<Stream>::OnWrite(bool keepAlive, beast::error_code ec) {
  response_.reset();
  if (ec || !keepAlive) return Close();
  ReadHeader();
}

// May run twice for one session: closing cancels pending operations, whose handlers then arrive
// with an error and call it again. The shutdown error is ignored for that reason.
template <class Stream>
void HttpSession<Stream>::Close() {
  busy_ = false;
  beast::error_code ec;
  Tcp().socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
  Tcp().close();
}

// client_ differs from peer_ when a proxy named another address, and `via` then shows the proxy.
// An anonymous response logs neither address.
template <class Stream>
void HttpSession<Stream>::WriteAccessLog(const HttpResponse& response) {
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.2f", ms);
  // Paths only, never bodies or queries: those carry codes and passkeys.
  std::string via = client_ == peer_ || response.anonymous ? std::string() : " via=" + peer_;
  platform::Log::Info("access client=" + (response.anonymous ? std::string("-") : client_) + via + " method=" + Printable(method_, 16) + " path=" +
                      Printable(path_, 128) + " status=" + std::to_string(response.status) +
                      " outcome=" + (response.outcome.empty() ? "-" : response.outcome) +
                      " bytes_out=" + std::to_string(response_->body().size()) + " ms=" + elapsed);
}

// The member definitions live in this .cpp, so each stream type in use must be instantiated here
// or its sessions fail to link.
template class HttpSession<beast::tcp_stream>;
template class HttpSession<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace kelvora::server
