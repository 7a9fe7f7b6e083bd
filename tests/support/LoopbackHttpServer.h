#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread per connection, each closed after its
// reply. Paths: /hello ("hello"), /echo and /kvuser/* (reply with the request body), /status/N
// (status N, with a body that must not reach a success callback), /empty (200, no body), /big
// (100000 bytes), /redirect (302 to /hello), /slow (200 after 300 ms), /stall (never replies),
// anything else 404.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelvora::test_support {

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}


class LoopbackHttpServer {
public:
  struct Seen {
    std::string method, path, contentType, body;
  };

  LoopbackHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 16);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  /// The last request seen (empty when none came).
  Seen Last() {
    std::lock_guard lock(mutex_);
    return seen_.empty() ? Seen{} : seen_.back();
  }

private:
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) return true;
    }
    return false;
  }

  void Run() {
    std::vector<std::thread> connections;
    while (WaitReadable(listener_)) {
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
    for (auto& t : connections) t.join();
  }

  bool ReadMore(int fd, std::string& in) {
    char buf[4096];
    if (!WaitReadable(fd)) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    in.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  void Serve(int fd) {
    std::string in;
    std::size_t headerEnd;
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(fd, in)) return;
    std::string head = in.substr(0, headerEnd);
    Seen seen;
    seen.method = head.substr(0, head.find(' '));
    std::size_t pathStart = seen.method.size() + 1;
    seen.path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    std::string lower;
    for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t length = 0;
    if (auto p = lower.find("content-length:"); p != std::string::npos) length = std::stoul(head.substr(p + 15));
    if (auto p = lower.find("content-type:"); p != std::string::npos)
      seen.contentType = head.substr(p + 14, head.find("\r\n", p) - p - 14);
    seen.body = in.substr(headerEnd + 4);
    while (seen.body.size() < length)
      if (!ReadMore(fd, seen.body)) return;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(seen);
    }
    int status = 200;
    std::string body, extra;
    if (seen.path == "/hello") {
      body = "hello";
    } else if (seen.path == "/echo" || seen.path.rfind("/kvuser/", 0) == 0) {
      body = seen.body;
    } else if (seen.path == "/big") {
      body.assign(100000, 'b');
    } else if (seen.path == "/redirect") {
      status = 302;
      extra = "Location: /hello\r\n";
    } else if (seen.path.rfind("/status/", 0) == 0) {
      status = std::stoi(seen.path.substr(8));
      body = "{\"result\":\"ok\"}";  // a body that must not reach the success callback
    } else if (seen.path == "/slow") {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      body = "late";
    } else if (seen.path == "/stall") {
      while (ReadMore(fd, in)) {
      }
      return;
    } else if (seen.path != "/empty") {
      status = 404;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    for (std::size_t sent = 0; sent < reply.size();) {
      ssize_t n = write(fd, reply.data() + sent, reply.size() - sent);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

}  // namespace kelvora::test_support
