// SPDX-License-Identifier: GPL-3.0-or-later
// Reads sent back to back on one non-blocking connection: each answered with its own rows, in
// order, a failing one failing alone; a database that stops answering or drops the connection
// fails what waits, at its deadline at the latest, and a new connection takes over.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <thread>

#include "PostgresCluster.h"
#include "server/PostgresReader.h"

using namespace kelvora::server;
using namespace kelvora::server::test;
namespace net = boost::asio;

namespace {

// The statements the tests run, by index.
enum Statement : std::size_t { kDouble, kInverse, kSleep, kPid };
const std::vector<std::string> kStatements = {"SELECT $1::int * 2", "SELECT 100 / $1::int",
                                              "SELECT pg_sleep($1::float8)", "SELECT pg_backend_pid()"};

// A reader on an event loop of its own thread, as on an I/O thread of the server.
class ReaderOnLoop {
public:
  ReaderOnLoop(const std::string& conninfo, std::chrono::milliseconds wait, std::size_t maxWaiting = 512)
      : guard_(net::make_work_guard(io_)), reader_(io_, conninfo, kStatements, wait, maxWaiting) {
    thread_ = std::thread([this] { io_.run(); });
  }
  ~ReaderOnLoop() {
    guard_.reset();
    io_.stop();
    thread_.join();
  }
  PostgresReader& Reader() { return reader_; }
  // Runs `f` on the loop's thread and waits for it.
  template <class F>
  auto OnLoop(F f) {
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    net::post(io_, [&task] { task(); });
    return result.get();
  }
  // Waits for the connection Reconnect handed over to be taken up on the loop.
  bool WaitConnected() {
    for (int i = 0; i < 500 && !reader_.Connected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return reader_.Connected();
  }

private:
  net::io_context io_{1};
  net::executor_work_guard<net::io_context::executor_type> guard_;
  PostgresReader reader_;
  std::thread thread_;
};

struct Outcome {
  bool accepted = false;
  std::future<std::optional<SqlRows>> answer;
};

Outcome Send(ReaderOnLoop& loop, Statement statement, std::vector<std::string> params = {}) {
  auto promise = std::make_shared<std::promise<std::optional<SqlRows>>>();
  Outcome outcome;
  outcome.answer = promise->get_future();
  outcome.accepted = loop.OnLoop([&] {
    return loop.Reader().Run(statement, std::move(params), [promise](std::optional<SqlRows> rows) { promise->set_value(std::move(rows)); });
  });
  return outcome;
}

std::string Cell(const std::optional<SqlRows>& rows) {
  if (!rows || rows->empty() || rows->front().empty() || !rows->front().front()) return "<none>";
  return *rows->front().front();
}

}  // namespace

TEST(PostgresReader, PipelinedReadsAnswerInOrderAndAFailureStaysAlone) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  ReaderOnLoop loop(cluster.FreshDatabase(), std::chrono::seconds(10));
  EXPECT_FALSE(Send(loop, kDouble, {"1"}).accepted) << "a reader without a connection took a query";
  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());

  // Many at once, on the loop's thread in one go, as the requests of one I/O thread come in.
  std::vector<std::future<std::optional<SqlRows>>> answers;
  std::vector<std::string> expected;
  bool allAccepted = loop.OnLoop([&] {
    bool all = true;
    for (int i = 0; i < 300; ++i) {
      auto promise = std::make_shared<std::promise<std::optional<SqlRows>>>();
      answers.push_back(promise->get_future());
      // Every 50th divides by zero: that query fails, its neighbours do not.
      bool failing = i % 50 == 7;
      Statement s = failing ? kInverse : kDouble;
      expected.push_back(failing ? "<none>" : std::to_string(2 * i));
      all &= loop.Reader().Run(s, {failing ? "0" : std::to_string(i)},
                               [promise](std::optional<SqlRows> rows) { promise->set_value(std::move(rows)); });
    }
    return all;
  });
  ASSERT_TRUE(allAccepted);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_EQ(answers[i].wait_for(std::chrono::seconds(10)), std::future_status::ready) << "query " << i;
    auto rows = answers[i].get();
    EXPECT_EQ(rows.has_value(), expected[i] != "<none>") << "query " << i;
    EXPECT_EQ(Cell(rows), expected[i]) << "query " << i;
  }
}

TEST(PostgresReader, TooManyWaitingAreRefusedNotQueued) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  ReaderOnLoop loop(cluster.FreshDatabase(), std::chrono::seconds(10), 2);
  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());
  auto a = Send(loop, kSleep, {"0.3"}), b = Send(loop, kDouble, {"2"}), c = Send(loop, kDouble, {"3"});
  EXPECT_TRUE(a.accepted);
  EXPECT_TRUE(b.accepted);
  EXPECT_FALSE(c.accepted);
  EXPECT_EQ(Cell(b.answer.get()), "4");
  EXPECT_EQ(Cell(Send(loop, kDouble, {"5"}).answer.get()), "10");
}

// The database stops answering (its backend is stopped): what waits fails at the deadline,
// the reader says no until it has a new connection, and then it answers again.
TEST(PostgresReader, AStuckDatabaseFailsAtTheDeadlineAndANewConnectionTakesOver) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  ReaderOnLoop loop(cluster.FreshDatabase(), std::chrono::milliseconds(400));
  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());
  std::string pid = Cell(Send(loop, kPid).answer.get());
  ASSERT_NE(pid, "<none>");
  const pid_t backend = static_cast<pid_t>(std::stol(pid));
  ASSERT_EQ(kill(backend, SIGSTOP), 0);
  auto start = std::chrono::steady_clock::now();
  auto stuck = Send(loop, kDouble, {"1"}), behind = Send(loop, kDouble, {"21"});
  ASSERT_TRUE(stuck.accepted && behind.accepted);
  auto status = stuck.answer.wait_for(std::chrono::seconds(10));
  kill(backend, SIGCONT);
  ASSERT_EQ(status, std::future_status::ready) << "a stuck read was not failed at its deadline";
  EXPECT_FALSE(stuck.answer.get());
  EXPECT_FALSE(behind.answer.get());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));
  EXPECT_FALSE(loop.Reader().Connected());
  EXPECT_FALSE(Send(loop, kDouble, {"1"}).accepted);

  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());
  EXPECT_EQ(Cell(Send(loop, kDouble, {"21"}).answer.get()), "42");
}

// The database ends the connection (a restart, an operator's pg_terminate_backend): the
// reader notices, even while idle, and a new connection answers.
TEST(PostgresReader, AConnectionTheDatabaseEndsIsReplaced) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  const std::string conninfo = cluster.FreshDatabase();
  ReaderOnLoop loop(conninfo, std::chrono::seconds(10));
  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());
  std::string pid = Cell(Send(loop, kPid).answer.get());
  ASSERT_NE(pid, "<none>");

  PGconn* admin = PQconnectdb(conninfo.c_str());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  PQclear(PQexec(admin, ("SELECT pg_terminate_backend(" + pid + ")").c_str()));
  PQfinish(admin);
  for (int i = 0; i < 500 && loop.Reader().Connected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(loop.Reader().Connected()) << "an ended connection went unnoticed";

  ASSERT_EQ(loop.Reader().Reconnect(), std::nullopt);
  ASSERT_TRUE(loop.WaitConnected());
  std::string again = Cell(Send(loop, kPid).answer.get());
  EXPECT_NE(again, "<none>");
  EXPECT_NE(again, pid);
}
