// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HTTP/1.1 front on Boost.Beast, plain or over TLS: one acceptor, a fixed pool of I/O threads
// (each running its own io_context, so they share no scheduler lock; a connection stays on one
// thread), keep-alive sessions with a deadline per request and per write, bounded request sizes.
// Connections are capped in total and per peer address, with a reserve kept for peers that have
// none open; refusals are summed up in one log line per interval. When the process runs out of
// file descriptors, accepting pauses and one waiting connection is shed with a spare descriptor.
// Shutdown stops accepting, lets requests in flight finish, closes idle ones.
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/RequestHandler.h"
#include "server/ServerSettings.h"
#include "server/TrustedProxies.h"

namespace kelvora::server {

class HttpSessionBase;

class HttpServer {
public:
  /// `settings` and `handler` must outlive the server.
  HttpServer(const ServerSettings& settings, RequestHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Loads the TLS files (when set), binds and listens; an error text (port taken, bad address,
  /// unreadable certificate) on failure.
  std::optional<std::string> Listen();
  /// The port actually bound (useful when the settings ask for 0).
  std::uint16_t Port() const { return port_; }
  /// Starts the I/O threads.
  void Run();
  /// Graceful stop: no new connections, in-flight requests finish until `deadline`, idle
  /// connections close, then the I/O threads end. Call from a thread that is not an I/O thread.
  void Shutdown(std::chrono::steady_clock::time_point deadline);
  void Shutdown() { Shutdown(std::chrono::steady_clock::now() + std::chrono::seconds(settings_.shutdownGraceSeconds)); }
  /// Reads the certificate and key again; connections made afterwards use them. An error text
  /// when they cannot be read (the old ones stay in use).
  std::optional<std::string> ReloadTls();

  /// The I/O threads' event loops, for other work that must run on them (set it up before Run).
  std::size_t IoThreads() const { return contexts_.size(); }
  boost::asio::io_context& IoContext(std::size_t index) { return *contexts_[index]; }
  /// The index of the I/O thread this is called on; -1 on any other thread.
  static int ThisIoThread();

  const ServerSettings& Settings() const { return settings_; }
  const TrustedProxies& Proxies() const { return proxies_; }
  /// The header the trusted proxies name the client in.
  TrustedProxies::Header ProxyHeader() const { return proxyHeader_; }
  RequestHandler& Handler() { return handler_; }
  bool IsStopping() const { return stopping_; }
  std::size_t OpenConnections();
  void Unregister(HttpSessionBase* session, const std::string& peer);
  void CountFailedHandshake() { ++failedHandshakes_; }

private:
  void Accept();
  void OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);
  /// What keeps a new connection from `group` out, or nothing when it may come in. When the
  /// server is full, a connection that has sent no request yet makes room (under the lock).
  /// Sessions looked at are kept in `seen`, to be let go only once the lock is released (the
  /// last hold on one unregisters it).
  const char* Refusal(const std::string& group, bool trusted, std::vector<std::shared_ptr<HttpSessionBase>>& seen);
  /// Sheds the oldest connection that has sent no request yet; false when there is none.
  bool ShedOldestIdle(std::vector<std::shared_ptr<HttpSessionBase>>& seen);
  void ShedOneConnection();
  void ScheduleReport();
  void Report();

  const ServerSettings& settings_;
  RequestHandler& handler_;
  TrustedProxies proxies_;
  TrustedProxies::Header proxyHeader_;
  std::size_t maxConnections_;
  std::size_t perClient_;
  std::size_t reserve_;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex sessionsMutex_;
  std::unordered_map<HttpSessionBase*, std::weak_ptr<HttpSessionBase>> sessions_;
  std::unordered_map<std::string, std::size_t> perPeer_;  ///< by client group (TrustedProxies::ClientGroup)
  /// Sessions in the order they came; those that have sent no request yet are shed first,
  /// oldest first, when the server is full.
  std::deque<std::weak_ptr<HttpSessionBase>> arrivals_;
  std::mutex tlsMutex_;
  std::shared_ptr<boost::asio::ssl::context> tls_;
  int spareDescriptor_ = -1;
  // Counted since the last report.
  std::atomic<std::uint64_t> refusedPerClient_{0}, refusedReserve_{0}, refusedFull_{0}, shedIdle_{0};
  std::atomic<std::uint64_t> descriptorsExhausted_{0}, acceptErrors_{0}, failedHandshakes_{0};
  std::string lastAcceptError_;
  std::vector<std::thread> threads_;
  std::size_t nextContext_ = 0;
  // Declared last so that they go first: pending handlers may still unregister their sessions.
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer acceptPause_;
  boost::asio::steady_timer reportTimer_;
  // Keep the I/O threads alive while a request waits on another thread (nothing else may be
  // pending on a context then, once the acceptor is closed at shutdown).
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
};

}  // namespace kelvora::server
