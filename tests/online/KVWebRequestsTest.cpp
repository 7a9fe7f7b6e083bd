// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVWebRequests.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/online/OnlineFixture.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

// The request routines have to be started on a component, and this empty one serves as their
// owner. Stopping its routines or destroying its object ends them.
class Runner : public platform::Component {};

// Calls are counted rather than flagged, so a callback that runs twice is noticed. The code starts
// at -1 because 0 is a real result: a failure without any HTTP status.
struct Outcome {
  int successes = 0;
  int errors = 0;
  std::string body;
  std::int32_t code = -1;
  std::string message;
  int Calls() const { return successes + errors; }
};

using test_support::ClosedPort;

class KVWebRequestsTest : public online_testing::OnlineFixture {
protected:
  // The base constructor has already loaded the scene, so holder is set by the time this runs.
  KVWebRequestsTest() { runner = &holder->AddComponent<Runner>(); }

  // The callback keeps a reference to the caller's Outcome, which must outlive the routine or the
  // routine must be stopped first.
  ProcessSuccessCallback OnSuccess(Outcome& o) {
    return [&o](const std::string& body) {
      ++o.successes;
      o.body = body;
    };
  }
  ProcessErrorCallback OnError(Outcome& o) {
    return [&o](std::int32_t code, const std::string& message) {
      ++o.errors;
      o.code = code;
      o.message = message;
    };
  }
  // Runs a GET to its callback, then a few frames more so that a second call would show.
  Outcome Get(const std::string& url, int timeOut = -1) {
    Outcome o;
    runner->StartRoutine(KVWebRequests::C_Get(url, OnSuccess(o), OnError(o), timeOut));
    EXPECT_TRUE(StepUntil([&] { return o.Calls() > 0; }));
    StepFrames(5);
    EXPECT_EQ(o.Calls(), 1);
    // The routine must have ended before the local Outcome it refers to goes away. The check
    // covers the whole engine, so this helper cannot be used while another routine is still
    // running.
    EXPECT_EQ(engine.RunningRoutines(), 0);
    return o;
  }

  test_support::LoopbackHttpServer server;
  Runner* runner = nullptr;
};

TEST_F(KVWebRequestsTest, PostSendsTheFormInTheOrderItWasBuilt) {
  protocol::Form form;
  form.Add("mail", "niña+papá@example.com");
  form.Add("cs", "abc");
  form.Add("lang", "es");
  form.Add("app", 2LL);
  Outcome o;
  runner->StartRoutine(KVWebRequests::C_Post(server.Url("/echo"), form, OnSuccess(o), OnError(o), -1));
  ASSERT_TRUE(StepUntil([&] { return o.Calls() > 0; }));
  EXPECT_EQ(o.successes, 1);
  // The text is escaped byte by byte as UTF-8, so ñ becomes %C3%B1. The plus sign must become %2B,
  // because a bare plus in a form reads as a space.
  EXPECT_EQ(o.body, "mail=ni%C3%B1a%2Bpap%C3%A1%40example.com&cs=abc&lang=es&app=2");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "POST");
}

TEST_F(KVWebRequestsTest, OneCallbackPerOutcome) {
  // An empty body with a good status is still a success. Whether a request failed is decided by
  // the status, not by the length of the reply.
  Outcome empty = Get(server.Url("/empty"));
  EXPECT_EQ(empty.successes, 1);
  EXPECT_EQ(empty.body, "");
  EXPECT_EQ(server.Requests().back().method, "GET");

  for (int status : {404, 500}) {
    SCOPED_TRACE(status);
    Outcome o = Get(server.Url("/status/" + std::to_string(status)));
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.code, status);
    EXPECT_FALSE(o.message.empty());
  }

  Outcome refused = Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
  EXPECT_EQ(refused.errors, 1);
  // With nobody listening there is no HTTP status to report, so the code is 0, which tells a
  // network failure from a server's error such as 404.
  EXPECT_EQ(refused.code, 0);
  EXPECT_FALSE(refused.message.empty());
}

TEST_F(KVWebRequestsTest, WithNoServerSetNothingIsSentAndTheFailureComesAtOnce) {
  // An empty base address leaves a bare path: the device names no server.
  for (const char* url : {"/kvuser/kv-mail.php", "/filetime.php", ""}) {
    SCOPED_TRACE(url);
    Outcome o;
    runner->StartRoutine(KVWebRequests::C_Post(url, {}, OnSuccess(o), OnError(o), -1));
    // A single frame has to be enough. Waiting with StepUntil would also pass if the failure came
    // late, after a real connection attempt.
    engine.Step(0.02f);
    EXPECT_EQ(o.errors, 1) << "answered in the first frame";
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.message.find("no server is set up"), std::string::npos) << o.message;
    StepFrames(3);
    EXPECT_EQ(o.Calls(), 1);
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(KVWebRequestsTest, ATimeOutEndsAStalledTransferAsANetworkFailure) {
  auto start = std::chrono::steady_clock::now();
  Outcome o = Get(server.Url("/stall"), 1);
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(o.code, 0);
  // Shows that the limit of one second really ran and the request did not fail at once; 100 ms are
  // allowed for timer inaccuracy.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);

  // Without a time-out the same transfer is still waiting well past that second.
  Outcome waiting;
  // Both 0 and -1 mean no limit, so two transfers are left pending. They must be stopped before
  // the test ends, since the callbacks refer to a local and the HTTP client is shared by the whole
  // process.
  for (int timeOut : {0, -1})
    runner->StartRoutine(KVWebRequests::C_Get(server.Url("/stall"), OnSuccess(waiting), OnError(waiting), timeOut));
  EXPECT_FALSE(StepUntil([&] { return waiting.Calls() > 0; }, 1500ms));
  EXPECT_EQ(platform::HttpClient::Shared().Pending(), 2u);
  runner->StopAllRoutines();
  StepFrames(1);
  EXPECT_EQ(platform::HttpClient::Shared().Pending(), 0u);
}

TEST_F(KVWebRequestsTest, DestroyingTheRunnerDropsTheReply) {
  auto outcome = std::make_unique<Outcome>();
  runner->StartRoutine(KVWebRequests::C_Get(server.Url("/slow"), OnSuccess(*outcome), OnError(*outcome), -1));
  // Waits until the server has the request, so that the object is destroyed with the transfer
  // under way and not before it began.
  ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
  platform::Object::Destroy(holder);
  StepFrames(1);
  EXPECT_EQ(outcome->Calls(), 0);
  StepFrames(1);  // the engine drops the stopped routine in the next frame's routine pass
  EXPECT_EQ(platform::HttpClient::Shared().Pending(), 0u);  // and its transfer with it
  outcome.reset();  // a late callback would now write into freed memory (caught by the sanitizer)
  auto end = std::chrono::steady_clock::now() + 600ms;  // the reply comes after 300 ms
  while (std::chrono::steady_clock::now() < end) StepFrames(1);
  EXPECT_EQ(platform::HttpClient::Shared().Pending(), 0u);
  EXPECT_EQ(engine.RunningRoutines(), 0);
}

TEST_F(KVWebRequestsTest, MissingCallbacksAreSkipped) {
  // The two requests cover both paths: the 500 would call the missing error callback, and the echo
  // the missing success callback.
  runner->StartRoutine(KVWebRequests::C_Get(server.Url("/status/500"), nullptr, nullptr, -1));
  runner->StartRoutine(KVWebRequests::C_Post(server.Url("/echo"), {}, nullptr, nullptr, -1));
  EXPECT_TRUE(StepUntil([&] { return engine.RunningRoutines() == 0; }));
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
