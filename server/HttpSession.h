// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One client connection: (for HTTPS, a handshake first) reads a request within the deadline,
// hands it to the handler, writes the response and, with keep-alive, waits for the next. All its
// work runs on the I/O thread of its connection. A connection that has sent nothing yet gets a
// shorter deadline than an idle keep-alive one.
#include <atomic>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "server/HttpExchange.h"

namespace kelvora::server {

class HttpServer;

class HttpSessionBase : public std::enable_shared_from_this<HttpSessionBase> {
public:
  virtual ~HttpSessionBase() = default;
  virtual void Start() = 0;
  /// Closes the connection if it is waiting for a request; otherwise it closes after replying.
  virtual void RequestShutdown() = 0;
  /// Closes the connection if it has sent no request yet (it then never will be served); true
  /// when it was such a one. From any thread.
  bool Shed() {
    int fresh = kFresh;
    if (!state_.compare_exchange_strong(fresh, kShed)) return false;
    CloseSoon();
    return true;
  }

  /// True while it has sent no request (and was not shed).
  bool Fresh() const { return state_.load() == kFresh; }

protected:
  /// Called on the first request: false when the connection was shed meanwhile.
  bool ClaimFirstRequest() {
    int fresh = kFresh;
    return state_.compare_exchange_strong(fresh, kServing) || state_.load() == kServing;
  }
  virtual void CloseSoon() = 0;

private:
  static constexpr int kFresh = 0, kServing = 1, kShed = 2;
  std::atomic<int> state_{kFresh};
};

template <class Stream>
class HttpSession final : public HttpSessionBase {
public:
  /// `peer` is the connection's remote address; `tls` is the context of an HTTPS connection.
  HttpSession(boost::asio::ip::tcp::socket&& socket, HttpServer& server, std::string peer,
              std::shared_ptr<boost::asio::ssl::context> tls = nullptr);
  ~HttpSession() override;

  void Start() override;
  void RequestShutdown() override;

protected:
  void CloseSoon() override;

private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

  std::shared_ptr<HttpSession> Self() { return std::static_pointer_cast<HttpSession>(shared_from_this()); }
  boost::beast::tcp_stream& Tcp() { return boost::beast::get_lowest_layer(stream_); }
  void ReadHeader();
  void OnHeader(boost::beast::error_code ec);
  void ReadBody();
  void OnBody(boost::beast::error_code ec);
  void Fail(int status, const char* outcome);
  void Dispatch();
  void Respond(HttpResponse response);
  void OnWrite(bool keepAlive, boost::beast::error_code ec);
  void Close();
  void WriteAccessLog(const HttpResponse& response);

  std::shared_ptr<boost::asio::ssl::context> tls_;  // before the stream, which refers to it
  Stream stream_;
  HttpServer& server_;
  std::string peer_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
  std::string client_;
  std::string method_;
  std::string path_;
  unsigned version_ = 11;
  bool keepAlive_ = false;
  bool busy_ = false;
  bool first_ = true;
  std::chrono::steady_clock::time_point started_;
};

using PlainSession = HttpSession<boost::beast::tcp_stream>;
using TlsSession = HttpSession<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

}  // namespace kelvora::server
