#include "platform/services/HttpClient.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace kelvora::platform;
using namespace std::chrono_literals;

namespace {

struct Seen {
  std::string method, path, contentType, body;
};

// A small HTTP/1.1 server on 127.0.0.1 for these tests only: a thread per connection, each closed
// after its reply. Routes: /hello, /echo (replies with the request body),
// /status/N, /empty, /big (100000 bytes), /stall (never replies), /redirect (to /hello).
class LoopbackServer {
public:
  LoopbackServer() {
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
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  Seen Last() {
    std::lock_guard lock(mutex_);
    return last_;
  }

private:
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Run() {
    while (WaitReadable(listener_)) {
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
    for (auto& t : connections_) t.join();
  }

  void Serve(int fd) {
    std::string in;
    char buf[4096];
    std::size_t headerEnd;
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
      if (!WaitReadable(fd)) return;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return;
      in.append(buf, static_cast<std::size_t>(n));
    }
    std::string head = in.substr(0, headerEnd);
    Seen seen;
    seen.method = head.substr(0, head.find(' '));
    seen.path = head.substr(seen.method.size() + 1, head.find(' ', seen.method.size() + 1) - seen.method.size() - 1);
    std::size_t length = 0;
    std::string lower;
    for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (auto p = lower.find("content-length:"); p != std::string::npos) length = std::stoul(head.substr(p + 15));
    if (auto p = lower.find("content-type:"); p != std::string::npos)
      seen.contentType = head.substr(p + 14, head.find("\r\n", p) - p - 14);
    seen.body = in.substr(headerEnd + 4);
    while (seen.body.size() < length) {
      if (!WaitReadable(fd)) return;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return;
      seen.body.append(buf, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard lock(mutex_);
      last_ = seen;
    }
    int status = 200;
    std::string body, extra;
    if (seen.path == "/hello") {
      body = "hello";
    } else if (seen.path == "/echo") {
      body = seen.body;
    } else if (seen.path.rfind("/status/", 0) == 0) {
      status = std::stoi(seen.path.substr(8));
      body = "not for you";
    } else if (seen.path == "/big") {
      body.assign(100000, 'b');
    } else if (seen.path == "/redirect") {
      status = 302;
      extra = "Location: /hello\r\n";
    } else if (seen.path == "/stall") {
      while (WaitReadable(fd) && read(fd, buf, sizeof buf) > 0) {
      }
      return;
    } else if (seen.path != "/empty") {
      status = 404;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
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
  std::vector<std::thread> connections_;
  std::mutex mutex_;
  Seen last_;
};

// Polls like a frame loop until `done` or a generous limit passes.
template <class Done>
void PollUntil(HttpClient& client, Done done, std::chrono::seconds limit = 20s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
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

class HttpClientTest : public ::testing::Test {
protected:
  // Runs one request to completion and returns its only result.
  HttpResult Run(const std::function<HttpRequestId(HttpCallback)>& start) {
    std::vector<HttpResult> results;
    start([&](const HttpResult& r) { results.push_back(r); });
    PollUntil(client, [&] { return !results.empty(); });
    for (int i = 0; i < 20; ++i) client.Poll();  // a second callback would show up here
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(client.Pending(), 0u);
    return results.empty() ? HttpResult{-1, {}, "no callback"} : results[0];
  }
  HttpResult Get(const std::string& path, HttpOptions options = {}) {
    return Run([&](HttpCallback cb) { return client.Get(server.Url(path), options, std::move(cb)); });
  }

  LoopbackServer server;
  HttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, GetReportsStatusAndBody) {
  HttpResult ok = Get("/hello");
  EXPECT_TRUE(ok.Succeeded());
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hello");
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(server.Last().method, "GET");

  HttpResult empty = Get("/empty");
  EXPECT_TRUE(empty.Succeeded());
  EXPECT_EQ(empty.body, "");

  HttpResult moved = Get("/redirect");
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.body, "hello");
}

TEST_F(HttpClientTest, ErrorStatusesAreFailuresWithTheirCode) {
  for (int code : {400, 404, 500, 503}) {
    HttpResult r = Get("/status/" + std::to_string(code));
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.status, code);
    EXPECT_NE(r.error.find(std::to_string(code)), std::string::npos) << r.error;
  }
}

TEST_F(HttpClientTest, FormPostKeepsOrderAndEncodesEveryByte) {
  FormFields fields = {{"mail", "ana+b@x.es"}, {"cs", "a b&c=d%e"}, {"lang", "\xC3\xB1/?#"}, {"app", "2"},
                       {"empty", ""}};
  const std::string expected = "mail=ana%2Bb%40x.es&cs=a+b%26c%3Dd%25e&lang=%C3%B1%2F%3F%23&app=2&empty=";
  EXPECT_EQ(HttpClient::EncodeForm(fields), expected);
  HttpResult r = Run([&](HttpCallback cb) { return client.PostForm(server.Url("/echo"), fields, {}, std::move(cb)); });
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, expected);
  Seen seen = server.Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, StalledTransferEndsAtItsTimeOut) {
  auto start = std::chrono::steady_clock::now();
  HttpResult r = Get("/stall", HttpOptions{1, 0});
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_GE(took, 900ms);
}

TEST_F(HttpClientTest, UnreachableHostGivesStatusZeroAndAText) {
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello";
  HttpResult r = Run([&](HttpCallback cb) { return client.Get(url, {}, std::move(cb)); });
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.Succeeded());
}

TEST_F(HttpClientTest, OtherSchemesAreNotSpoken) {
  for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
    HttpResult r = Run([&](HttpCallback cb) { return client.Get(url, {}, std::move(cb)); });
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_EQ(r.body, "") << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST_F(HttpClientTest, DownloadsAreBoundedInSize) {
  HttpResult whole = Run([&](HttpCallback cb) { return client.Download(server.Url("/big"), {}, std::move(cb)); });
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body.size(), 100000u);
  HttpResult cut = Run([&](HttpCallback cb) {
    return client.Download(server.Url("/big"), HttpOptions{std::nullopt, 1000}, std::move(cb));
  });
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.body, "");
  EXPECT_NE(cut.error.find("larger"), std::string::npos) << cut.error;
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  int calls = 0;
  HttpRequestId stalled = client.Get(server.Url("/stall"), {}, [&](const HttpResult&) { ++calls; });
  HttpRequestId quick = client.Get(server.Url("/nowhere"), {}, [&](const HttpResult&) { ++calls; });
  client.Poll();
  EXPECT_TRUE(client.Cancel(stalled));
  EXPECT_TRUE(client.Cancel(quick));
  EXPECT_FALSE(client.Cancel(quick));
  for (int i = 0; i < 200; ++i) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
  std::vector<std::string> order;
  HttpRequestId victim = 0;
  client.Get(server.Url("/hello"), {}, [&](const HttpResult& r) {
    order.push_back("first " + r.body);
    client.Cancel(victim);
    client.Get(server.Url("/empty"), {}, [&](const HttpResult& r2) { order.push_back("chained " + std::to_string(r2.status)); });
  });
  victim = client.Get(server.Url("/stall"), {}, [&](const HttpResult&) { order.push_back("victim"); });
  PollUntil(client, [&] { return order.size() >= 2; });
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first hello", "chained 200"}));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingCallbacks) {
  int calls = 0;
  {
    HttpClient shortLived;
    shortLived.Get(server.Url("/stall"), {}, [&](const HttpResult&) { ++calls; });
    shortLived.Poll();
  }
  EXPECT_EQ(calls, 0);
}
