// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "platform/base/Log.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace kelvora::platform;
using namespace std::chrono_literals;

namespace {

using Seen = kelvora::test_support::LoopbackHttpServer::Seen;
using LoopbackServer = kelvora::test_support::LoopbackHttpServer;

// Polls like a frame loop until `done` or a generous limit passes.
template <class Done>
void PollUntil(HttpClient& client, Done done, std::chrono::seconds limit = 20s) {
  // The steady clock is unaffected by changes to the system time. At the limit the loop just ends,
  // and the caller's own checks report what is missing.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
}

using kelvora::test_support::ClosedPort;

// The server is declared before the client, so the client is destroyed first and its transfers end
// while the server still exists.
class HttpClientTest : public ::testing::Test {
protected:
  // Runs one request to completion and returns its only result.
  HttpResult Run(const std::function<HttpRequestId(HttpCallback)>& start) {
    std::vector<HttpResult> results;
    start([&](const HttpResult& r) { results.push_back(r); });
    PollUntil(client, [&] { return !results.empty(); });
    for (int i = 0; i < 20; ++i) client.Poll();  // a second callback would show up here
    // EXPECT is used because ASSERT returns without a value, which a function with a result can't
    // do. If no callback came, the status of -1 below makes the caller's checks fail too.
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

  // The redirect is followed inside the client, so the caller sees the final answer and not the
  // 3xx status.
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
  // A space becomes "+", so a real plus sign has to be sent as %2B. The two UTF-8 bytes of the
  // letter in "lang" are escaped one by one, and a field with no value still sends its name and
  // "=".
  const std::string expected = "mail=ana%2Bb%40x.es&cs=a+b%26c%3Dd%25e&lang=%C3%B1%2F%3F%23&app=2&empty=";
  EXPECT_EQ(HttpClient::EncodeForm(fields), expected);
  HttpResult r = Run([&](HttpCallback cb) { return client.PostForm(server.Url("/echo"), fields, {}, std::move(cb)); });
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, expected);
  Seen seen = server.Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, APostIsSentOncePerCallWhenKeptConnectionsAreDropped) {
  // A GET leaves a kept-alive connection behind, which the server closes when the next request
  // on it arrives: a POST there would reach the server once more with every resend.
  server.DropReusedConnections();
  // Leaves the kept connection behind that the first POST could be tempted to reuse.
  ASSERT_TRUE(Get("/hello").Succeeded());
  for (int press = 1; press <= 3; ++press) {
    HttpResult r = Run([&](HttpCallback cb) {
      return client.PostForm(server.Url("/echo"), {{"press", std::to_string(press)}}, {}, std::move(cb));
    });
    EXPECT_TRUE(r.Succeeded()) << r.error;
    // The count covers all POSTs so far, 1, 2, then 3, so a single resend would put it ahead of
    // press.
    EXPECT_EQ(server.Count("/echo"), press);
  }
  std::vector<std::string> bodies;
  for (const Seen& s : server.Requests())
    if (s.path == "/echo") bodies.push_back(s.body);
  EXPECT_EQ(bodies, (std::vector<std::string>{"press=1", "press=2", "press=3"}));
}

TEST_F(HttpClientTest, AHandlerThatThrowsIsLoggedAndLaterRequestsStillRun) {
  LogCapture log;
  std::vector<std::string> order;
  client.Get(server.Url("/hello"), {}, [&](const HttpResult&) {
    order.push_back("thrower");
    // Leaves the handler while Poll is running. Poll has to catch and log it, or it would end this
    // test and keep the neighbour's callback from running.
    throw std::runtime_error("bad reply type");
  });
  client.Get(server.Url("/empty"), {}, [&](const HttpResult&) { order.push_back("neighbour"); });
  PollUntil(client, [&] { return order.size() >= 2; });
  EXPECT_EQ(log.Count("bad reply type"), 1);
  HttpResult next = Get("/hello");
  EXPECT_EQ(next.body, "hello");
  // Still two entries after another request, so neither handler was called a second time.
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(HttpClientTest, StalledTransferEndsAtItsTimeOut) {
  auto start = std::chrono::steady_clock::now();
  // The first option is the time out in seconds, the second the limit on the body's size.
  HttpResult r = Get("/stall", HttpOptions{1, 0});
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
  // A little under the full second, to allow for rounding in timers, but enough to show that the
  // request really waited.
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
    // An empty body shows that nothing was read from the local file that the first address names.
    EXPECT_EQ(r.body, "") << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST_F(HttpClientTest, DownloadsAreBoundedInSize) {
  HttpResult whole = Run([&](HttpCallback cb) { return client.Download(server.Url("/big"), {}, std::move(cb)); });
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body.size(), 100000u);
  // The body has 100000 bytes and 1000 are allowed. The result is a failure with status 0 and no
  // partial body, although the server did answer.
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
  // Gives both transfers a chance to begin, so that Cancel is tried on requests already under way.
  client.Poll();
  EXPECT_TRUE(client.Cancel(stalled));
  EXPECT_TRUE(client.Cancel(quick));
  // Its id is no longer known after the first Cancel, so the second one reports false.
  EXPECT_FALSE(client.Cancel(quick));
  // At least 200 ms of polling, time for the quick answer to arrive and show up if cancelling had
  // not dropped it.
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
    // victim is captured by reference and gets its real id further down. That works because the
    // callback runs in a later Poll and not inside Get.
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
    // The inner block ends the client's life with the request still open, while calls lives on to
    // be checked.
    HttpClient shortLived;
    shortLived.Get(server.Url("/stall"), {}, [&](const HttpResult&) { ++calls; });
    shortLived.Poll();
  }
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientWithoutCurlTest, EveryRequestFailsAtOnceWithOneLogLine) {
  LogCapture log;
  LoopbackServer server;
  HttpClient client("libcurl-kelvora-missing.so.4");
  std::vector<HttpResult> results;
  // Kept as a named function object because it serves all the requests here, from both clients.
  auto keep = [&](const HttpResult& r) { results.push_back(r); };
  client.Get(server.Url("/hello"), {}, keep);  // most likely still loading: waits in the queue
  client.PostForm(server.Url("/echo"), {{"a", "b"}}, {}, keep);
  PollUntil(client, [&] { return results.size() == 2; }, 5s);
  client.Download(server.Url("/big"), {}, keep);  // known to be missing: fails at the next poll
  client.Poll();
  ASSERT_EQ(results.size(), 3u);
  for (const HttpResult& r : results) {
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_NE(r.error.find("libcurl-kelvora-missing.so.4"), std::string::npos) << r.error;
  }
  EXPECT_EQ(client.Pending(), 0u);
  // The server was running all along, so the failures come from the missing library and not from
  // the connection.
  EXPECT_TRUE(server.Requests().empty());

  HttpClient another("libcurl-kelvora-missing.so.4");  // the same library is not tried again
  another.Get(server.Url("/hello"), {}, keep);
  PollUntil(another, [&] { return results.size() == 4; }, 5s);
  EXPECT_EQ(results.size(), 4u);
  // The capture spans both clients: four failed requests, yet one line in the log.
  EXPECT_EQ(log.Count("libcurl-kelvora-missing.so.4"), 1);
}
