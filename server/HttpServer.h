#pragma once
// The HTTP/1.1 front on Boost.Beast: one acceptor, a fixed pool of I/O threads, keep-alive
// sessions with a deadline per request and per write, bounded request sizes and a cap on open
// connections. Shutdown stops accepting, lets requests in flight finish, closes idle ones.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/strand.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/RequestHandler.h"
#include "server/ServerSettings.h"

namespace kelvora::server {

class HttpSession;

class HttpServer {
public:
  /// `settings` and `handler` must outlive the server.
  HttpServer(const ServerSettings& settings, RequestHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Binds and listens; an error text (port taken, bad address) on failure.
  std::optional<std::string> Listen();
  /// The port actually bound (useful when the settings ask for 0).
  std::uint16_t Port() const { return port_; }
  /// Starts the I/O threads.
  void Run();
  /// Graceful stop: no new connections, in-flight requests finish (up to the grace time), idle
  /// connections close, then the I/O threads end. Call from a thread that is not an I/O thread.
  void Shutdown();

  const ServerSettings& Settings() const { return settings_; }
  RequestHandler& Handler() { return handler_; }
  bool IsStopping() const { return stopping_; }
  void Register(const std::shared_ptr<HttpSession>& session);
  void Unregister(HttpSession* session);

private:
  void Accept();

  const ServerSettings& settings_;
  RequestHandler& handler_;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex sessionsMutex_;
  std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
  std::vector<std::thread> threads_;
  // Declared last so that it goes first: pending handlers may still unregister their sessions.
  boost::asio::io_context ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  // Keeps the I/O threads alive while a request waits on another thread (the acceptor alone
  // does not once it is closed at shutdown).
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
};

}  // namespace kelvora::server
