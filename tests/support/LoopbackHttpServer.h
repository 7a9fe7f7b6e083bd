// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests, on Boost.Beast: one I/O thread, asynchronous
// connections, each closed after its reply. Paths: /hello ("hello"), /echo and
// /kvuser/* (reply with the request body), /status/N (status N, with a body that must not reach a
// success callback), /empty (200, no body), /big (100000 bytes), /redirect (302 to /hello), /slow
// (200 after 300 ms), /stall (never replies), anything else 404. A path given a scripted reply
// (Script) answers with it instead, ahead of the fixed paths. With DropReusedConnections, a
// connection is kept open after its first reply and closed, unanswered, once the next request on
// it has been read: a server closing idle keep-alive connections just as a request arrives. Hold
// keeps the requests for a path waiting until Release answers them.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace kelvora::test_support {

namespace loopback {
namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
}  // namespace loopback

/// A port on 127.0.0.1 where nothing listens (it did for a moment, then was let go).
inline int ClosedPort() {
  loopback::asio::io_context io;
  loopback::tcp::acceptor acceptor(io, {loopback::asio::ip::address_v4::loopback(), 0});
  return acceptor.local_endpoint().port();
}

class LoopbackHttpServer {
public:
  struct Seen {
    std::string method, path, contentType, body;
  };

  LoopbackHttpServer() : acceptor_(io_, {loopback::asio::ip::address_v4::loopback(), 0}) {
    port_ = acceptor_.local_endpoint().port();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~LoopbackHttpServer() {
    // Connections still open (a stalled one) are dropped with the context's pending work.
    loopback::asio::post(io_, [this] { io_.stop(); });
    thread_.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  /// From now on `path` answers `status` with `body`; a status of 0 means it never answers.
  void Script(const std::string& path, unsigned status, std::string body) {
    std::lock_guard lock(mutex_);
    scripted_[path] = {status, std::move(body)};
  }
  /// From now on requests for `path` wait, unanswered, until Release.
  void Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_[path];
  }
  /// Answers every request held for `path` with `status` and `body`, and the later ones too.
  void Release(const std::string& path, unsigned status, std::string body) {
    loopback::asio::post(io_, [this, path, status, body = std::move(body)] {
      std::vector<std::shared_ptr<Connection>> waiting;
      {
        std::lock_guard lock(mutex_);
        waiting = std::move(held_[path]);
        held_.erase(path);
        scripted_[path] = {status, body};
      }
      for (auto& c : waiting) {
        c->reply.result(status);
        c->reply.body() = body;
        c->Send();
      }
    });
  }

  /// From now on: keep each connection open after its first reply, then read the next request
  /// on it (it is counted) and close the connection without answering.
  void DropReusedConnections() { dropReused_ = true; }

  /// How many requests for `path` were seen.
  int Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& s : seen_) n += s.path == path;
    return n;
  }
  /// The last request seen (empty when none came).
  Seen Last() {
    std::lock_guard lock(mutex_);
    return seen_.empty() ? Seen{} : seen_.back();
  }

private:
  // One connection: read one request, answer it (at once, late or never), close.
  struct Connection : std::enable_shared_from_this<Connection> {
    Connection(LoopbackHttpServer& server, loopback::tcp::socket s)
        : owner(server), socket(std::move(s)), timer(socket.get_executor()) {}

    void Start() {
      loopback::http::async_read(socket, buffer, request, [self = shared_from_this()](auto ec, std::size_t) {
        if (!ec) self->Answer();
      });
    }

    void Answer() {
      namespace http = loopback::http;
      Seen seen{std::string(request.method_string()), std::string(request.target()),
                std::string(request[http::field::content_type]), request.body()};
      owner.Record(seen);
      const bool keepOpen = owner.dropReused_;
      if (keepOpen && answered++ > 0) {
        boost::system::error_code ec;
        socket.shutdown(loopback::tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return;
      }
      reply.version(11);
      reply.keep_alive(keepOpen);
      if (owner.HoldIfAsked(seen.path, shared_from_this())) return;
      unsigned status = 200;
      if (auto scripted = owner.Scripted(seen.path)) {
        if (scripted->first == 0) {
          Drain();
          return;
        }
        status = scripted->first;
        reply.body() = scripted->second;
      } else if (seen.path == "/hello") {
        reply.body() = "hello";
      } else if (seen.path == "/echo" || seen.path.starts_with("/kvuser/")) {
        reply.body() = seen.body;
      } else if (seen.path == "/big") {
        reply.body().assign(100000, 'b');
      } else if (seen.path == "/redirect") {
        status = 302;
        reply.set(http::field::location, "/hello");
      } else if (seen.path.starts_with("/status/")) {
        status = static_cast<unsigned>(std::stoi(seen.path.substr(8)));
        reply.body() = "{\"result\":\"ok\"}";  // a body that must not reach the success callback
      } else if (seen.path == "/slow") {
        reply.result(200);
        reply.body() = "late";
        timer.expires_after(std::chrono::milliseconds(300));
        timer.async_wait([self = shared_from_this()](auto) { self->Send(); });
        return;
      } else if (seen.path == "/stall") {
        Drain();
        return;
      } else if (seen.path != "/empty") {
        status = 404;
      }
      reply.result(status);
      Send();
    }

    void Send() {
      reply.prepare_payload();
      loopback::http::async_write(socket, reply, [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
        if (!ec && self->reply.keep_alive()) {
          self->request = {};
          self->reply = {};
          self->Start();
          return;
        }
        self->socket.shutdown(loopback::tcp::socket::shutdown_send, ec);
      });
    }

    // Reads until the client gives up, answering nothing.
    void Drain() {
      socket.async_read_some(loopback::asio::buffer(sink), [self = shared_from_this()](auto ec, std::size_t) {
        if (!ec) self->Drain();
      });
    }

    LoopbackHttpServer& owner;
    loopback::tcp::socket socket;
    loopback::asio::steady_timer timer;
    boost::beast::flat_buffer buffer;
    loopback::http::request<loopback::http::string_body> request;
    loopback::http::response<loopback::http::string_body> reply;
    char sink[512];
    int answered = 0;
  };

  void Accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, loopback::tcp::socket socket) {
      if (ec) return;
      std::make_shared<Connection>(*this, std::move(socket))->Start();
      Accept();
    });
  }

  bool HoldIfAsked(const std::string& path, std::shared_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    auto it = held_.find(path);
    if (it == held_.end()) return false;
    it->second.push_back(std::move(c));
    return true;
  }

  std::optional<std::pair<unsigned, std::string>> Scripted(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = scripted_.find(path);
    if (it == scripted_.end()) return std::nullopt;
    return it->second;
  }

  void Record(const Seen& seen) {
    std::lock_guard lock(mutex_);
    seen_.push_back(seen);
  }

  loopback::asio::io_context io_;
  loopback::tcp::acceptor acceptor_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, std::pair<unsigned, std::string>> scripted_;
  std::atomic<bool> dropReused_{false};
  std::map<std::string, std::vector<std::shared_ptr<Connection>>> held_;
};

}  // namespace kelvora::test_support
