#include "server/HttpServer.h"

#include <boost/asio/post.hpp>

#include "platform/base/Log.h"
#include "server/HttpSession.h"

namespace kelvora::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using platform::Log;

namespace {
std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
  std::vector<std::unique_ptr<net::io_context>> contexts;
  for (int i = 0; i < std::max(count, 1); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
  return contexts;
}
}  // namespace

HttpServer::HttpServer(const ServerSettings& settings, RequestHandler& handler)
    : settings_(settings),
      handler_(handler),
      contexts_(MakeContexts(settings.ioThreads)),
      acceptor_(*contexts_.front()) {}

HttpServer::~HttpServer() {
  if (!threads_.empty()) Shutdown();
}

std::optional<std::string> HttpServer::Listen() {
  boost::system::error_code ec;
  auto address = net::ip::make_address(settings_.bind, ec);
  if (ec) return "the bind address \"" + settings_.bind + "\" is not an IP address";
  tcp::endpoint endpoint(address, settings_.port);
  std::string where = "port " + std::to_string(settings_.port) + " on " + settings_.bind;
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (ec == net::error::address_in_use) return where + " is already in use (is another server running?)";
  if (ec == net::error::access_denied) return "no permission to listen on " + where;
  if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return "cannot listen on " + where + ": " + ec.message();
  port_ = acceptor_.local_endpoint().port();
  return std::nullopt;
}

void HttpServer::Run() {
  for (auto& c : contexts_) work_.push_back(net::make_work_guard(*c));
  Accept();
  for (auto& c : contexts_) threads_.emplace_back([ctx = c.get()] { ctx->run(); });
}

void HttpServer::Accept() {
  // Connections are dealt round the I/O threads.
  auto& context = *contexts_[nextContext_++ % contexts_.size()];
  acceptor_.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec == net::error::operation_aborted || stopping_) return;
      Log::Warning("Http: accept failed: " + ec.message());
    } else {
      std::size_t open = 0;
      {
        std::lock_guard lock(sessionsMutex_);
        open = sessions_.size();
      }
      if (stopping_ || open >= static_cast<std::size_t>(settings_.maxConnections)) {
        boost::system::error_code ignored;
        socket.close(ignored);
      } else {
        // Replies are written whole; waiting to coalesce them only adds latency.
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto session = std::make_shared<HttpSession>(std::move(socket), *this);
        Register(session);
        session->Start();
      }
    }
    if (!stopping_) Accept();
  });
}

void HttpServer::Register(const std::shared_ptr<HttpSession>& session) {
  std::lock_guard lock(sessionsMutex_);
  sessions_.emplace(session.get(), session);
}

void HttpServer::Unregister(HttpSession* session) {
  std::lock_guard lock(sessionsMutex_);
  sessions_.erase(session);
}

void HttpServer::Shutdown() {
  if (threads_.empty()) return;
  stopping_ = true;
  net::post(acceptor_.get_executor(), [this] {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
  });
  std::vector<std::shared_ptr<HttpSession>> open;
  {
    std::lock_guard lock(sessionsMutex_);
    for (auto& [ptr, weak] : sessions_)
      if (auto s = weak.lock()) open.push_back(std::move(s));
  }
  for (auto& s : open) s->RequestShutdown();
  open.clear();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.shutdownGraceSeconds);
  for (;;) {
    {
      std::lock_guard lock(sessionsMutex_);
      if (sessions_.empty()) break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      Log::Warning("Http: shutdown grace time over, closing the remaining connections");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  work_.clear();
  for (auto& c : contexts_) c->stop();
  for (auto& t : threads_) t.join();
  threads_.clear();
}

}  // namespace kelvora::server
