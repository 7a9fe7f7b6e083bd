#pragma once
// One client connection: reads a request within the deadline, hands it to the handler, writes
// the response and, with keep-alive, waits for the next. All its work runs on its own strand.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>

#include "server/HttpExchange.h"

namespace kelvora::server {

class HttpServer;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, HttpServer& server);
  ~HttpSession();

  void Start();
  /// Closes the connection if it is waiting for a request; otherwise it closes after replying.
  void RequestShutdown();

private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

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

  boost::beast::tcp_stream stream_;
  HttpServer& server_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::shared_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
  std::string client_;
  std::string method_;
  std::string path_;
  unsigned version_ = 11;
  bool keepAlive_ = false;
  bool busy_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace kelvora::server
