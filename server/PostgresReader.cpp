// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/PostgresReader.h"

#include <libpq-fe.h>

#include <boost/asio/post.hpp>

#include "platform/base/Log.h"
#include "server/LogThrottle.h"
#include "server/PostgresConnection.h"

namespace kelvora::server {

namespace net = boost::asio;
using platform::Log;

namespace {

// Runs prepared reads over one pipelined libpq connection and returns their rows through
// callbacks. Reconnect does the blocking work on its caller's thread and posts the connection to
// Install on the I/O thread. Run then queues a query with its callback, Flush sends it, and
// OnReadable lets Drain match the results to the front of the queue. A single timer watches the
// oldest deadline. A connection failure or a missed deadline ends in Break, which drops the
// connection and answers whatever still waits with nothing.
std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string StatementName(std::size_t index) { return "r" + std::to_string(index + 1); }

LogThrottle& Trouble() {
  static LogThrottle throttle;  // a database that went away fails every reader alike
  return throttle;
}

}  // namespace

PostgresReader::PostgresReader(net::io_context& io, std::string conninfo, std::vector<std::string> statements,
                               std::chrono::milliseconds wait, std::size_t maxWaiting)
    : io_(io),
      conninfo_(std::move(conninfo)),
      statements_(std::move(statements)),
      wait_(wait),
      maxWaiting_(maxWaiting),
      socket_(io),
      timer_(io) {}

PostgresReader::~PostgresReader() {
  // The socket belongs to libpq: let go of it before libpq closes it.
  if (socket_.is_open()) socket_.release();
  if (conn_) PQfinish(conn_);
}

std::optional<std::string> PostgresReader::Reconnect() {
  // connecting_ lets one thread connect at a time and stays set until Install or fail clears it. A
  // second caller meanwhile gets no error text, although nothing is connected yet.
  if (connected_ || connecting_.exchange(true)) return std::nullopt;
  PGconn* conn = PQconnectdb(conninfo_.c_str());
  // The text is built before PQfinish, because PQerrorMessage points into the connection. PQfinish
  // accepts null and then does nothing.
  auto fail = [&](const std::string& what) -> std::optional<std::string> {
    std::string text = what + ": " + Trimmed(conn ? PQerrorMessage(conn) : "out of memory");
    PQfinish(conn);
    connecting_ = false;
    return text;
  };
  if (!conn || PQstatus(conn) != CONNECTION_OK) return fail("the PostgreSQL database is unreachable");
  // The database cancels a statement after the same wait_ that Run uses for its deadline. This
  // call and PQprepare must come before pipeline mode, in which libpq refuses synchronous
  // commands.
  PGresult* r = PQexec(conn, PostgresConnection::SessionSetup(static_cast<int>(wait_.count())).c_str());
  bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  if (!ok) return fail("cannot set up the PostgreSQL session");
  for (std::size_t i = 0; i < statements_.size(); ++i) {
    r = PQprepare(conn, StatementName(i).c_str(), statements_[i].c_str(), 0, nullptr);
    ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) return fail("cannot prepare a statement");
  }
  if (PQsetnonblocking(conn, 1) != 0 || PQenterPipelineMode(conn) != 1)
    return fail("cannot enter pipeline mode");
  // Handed over through a holder, so that a connection the I/O thread never takes is closed.
  struct Handover {
    PGconn* conn;
    ~Handover() {
      if (conn) PQfinish(conn);
    }
  };
  auto handover = std::shared_ptr<Handover>(new Handover{conn});
  net::post(io_, [this, handover] { Install(std::exchange(handover->conn, nullptr)); });
  return std::nullopt;
}

void PostgresReader::Install(pg_conn* conn) {
  // Possible when Reconnect read connected_ as false just before an earlier Install set it and
  // cleared connecting_: the exchange then succeeds and a second connection is opened.
  if (conn_) {
    PQfinish(conn);  // one is in use already
    connecting_ = false;
    return;
  }
  boost::system::error_code ec;
  socket_.assign(PQsocket(conn), ec);
  if (ec) {
    Trouble().Error("Storage: cannot watch a PostgreSQL connection: " + ec.message());
    PQfinish(conn);
    connecting_ = false;
    return;
  }
  conn_ = conn;
  ++generation_;
  reading_ = writing_ = false;
  // Set before connecting_ is cleared: in the other order, a Reconnect running between the two
  // lines would find both false and connect again.
  connected_ = true;
  connecting_ = false;
  WaitToRead();
}

bool PostgresReader::Run(std::size_t statement, std::vector<std::string> params, Done done) {
  if (!conn_ || statement >= statements_.size() || waiting_.size() >= maxWaiting_) return false;
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    values[i] = params[i].c_str();
    lengths[i] = static_cast<int>(params[i].size());
  }
  if (PQsendQueryPrepared(conn_, StatementName(statement).c_str(), static_cast<int>(params.size()), values.data(),
                          lengths.data(), nullptr, 0) != 1 ||
      PQpipelineSync(conn_) != 1) {
    // This query is not in waiting_ yet, so Break answers only the earlier ones, and false leaves
    // this one to the caller.
    Break("cannot send a query: " + Trimmed(PQerrorMessage(conn_)));
    return false;
  }
  // Queued before Flush, so that a Break in there posts this callback too. Run still returns true
  // then, since the answer is on its way.
  waiting_.push_back(Waiting{std::move(done), Clock::now() + wait_, std::nullopt, false});
  Flush();
  if (conn_) {
    WaitToRead();
    ArmTimer();
  }
  return true;
}

void PostgresReader::Flush() {
  if (!conn_ || writing_) return;
  // PQflush returns 0 when all is sent, 1 when the socket took only a part and -1 on error. After
  // a 1, Flush runs again once the socket is writable.
  int left = PQflush(conn_);
  if (left < 0) return Break("cannot send to the database: " + Trimmed(PQerrorMessage(conn_)));
  if (left == 0) return;
  Watch(net::posix::stream_descriptor::wait_write, writing_, &PostgresReader::Flush);
}

void PostgresReader::WaitToRead() {
  if (!conn_ || reading_) return;
  Watch(net::posix::stream_descriptor::wait_read, reading_, &PostgresReader::OnReadable);
}

void PostgresReader::Watch(net::posix::stream_descriptor::wait_type what, bool& waiting, void (PostgresReader::*then)()) {
  waiting = true;
  socket_.async_wait(what, [this, &waiting, then, generation = generation_](boost::system::error_code ec) {
    // Break and Install each raise the number. A wait started under 3 finds 4 after a Break, and
    // must neither clear the flag of a newer connection's wait nor break that connection.
    if (generation != generation_) return;  // a handler of a connection already dropped
    waiting = false;
    if (ec) return Break("the database connection failed: " + ec.message());
    (this->*then)();
  });
}

void PostgresReader::OnReadable() {
  if (PQconsumeInput(conn_) != 1) return Break("the database connection failed: " + Trimmed(PQerrorMessage(conn_)));
  Drain();
  // A callback run by Drain may have called Run, which can end in Break.
  if (!conn_) return;
  // libpq may have more to send once it has read (its buffer drains as the server reads).
  Flush();
  // Keep reading while answers are due; an idle connection is watched too, so that a closed
  // one is noticed before the next query.
  WaitToRead();
}

// A successful query yields its rows, a null and then its sync result. The rows are kept in the
// front entry, the null is skipped, and the sync completes the entry, so the next result belongs
// to the next one.
void PostgresReader::Drain() {
  int nulls = 0;  // between two queries libpq answers nothing once; twice means wait for more
  while (conn_ && !waiting_.empty() && !PQisBusy(conn_)) {
    PGresult* r = PQgetResult(conn_);
    if (!r) {
      if (++nulls > 1) break;
      continue;
    }
    nulls = 0;
    Waiting& front = waiting_.front();
    switch (PQresultStatus(r)) {
      case PGRES_PIPELINE_SYNC: {
        Done done = std::move(front.done);
        std::optional<SqlRows> rows;
        if (!front.failed) rows = std::move(front.rows);
        // Popped before the callback runs, because that may call Run and add to waiting_ or,
        // through Break, clear it. front must not be used after this.
        waiting_.pop_front();
        PQclear(r);
        done(std::move(rows));
        continue;
      }
      case PGRES_TUPLES_OK: {
        SqlRows rows;
        int n = PQntuples(r), columns = PQnfields(r);
        rows.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
          SqlRow row;
          row.reserve(static_cast<std::size_t>(columns));
          for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r, i, c))
              row.emplace_back(std::nullopt);
            else
              row.emplace_back(std::string(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c))));
          }
          rows.push_back(std::move(row));
        }
        front.rows = std::move(rows);
        break;
      }
      // Anything but rows counts as a failure, even a command that succeeded without a result set.
      // The query's own sync still follows and delivers nothing for it.
      default: {
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        if (PQresultStatus(r) != PGRES_PIPELINE_ABORTED)
          Trouble().Error("Storage: a read failed: " + Trimmed(primary ? primary : PQresultErrorMessage(r)));
        front.failed = true;
        break;
      }
    }
    PQclear(r);
  }
}

void PostgresReader::ArmTimer() {
  if (timerArmed_ || waiting_.empty()) return;
  timerArmed_ = true;
  // wait_ is the same for all queries, so the front expires first. With 1000 ms and queries sent
  // at 0 and 300, an answer to the first at 50 leaves the timer at 1000; OnTimer then finds the
  // deadline 1300 and arms it again.
  timer_.expires_at(waiting_.front().deadline);
  timer_.async_wait([this](boost::system::error_code) {
    timerArmed_ = false;
    OnTimer();
  });
}

void PostgresReader::OnTimer() {
  if (waiting_.empty()) return;
  if (Clock::now() >= waiting_.front().deadline) {
    // The database stopped answering: nothing behind the stuck query can come back first.
    return Break("the database did not answer a read within " + std::to_string(wait_.count()) + " ms");
  }
  ArmTimer();
}

void PostgresReader::Break(const std::string& why) {
  Trouble().Warning("Storage: " + why + "; reads go through the database workers until it reconnects");
  // Raised so that the cancelled waits, which still complete with an error, return at once instead
  // of calling Break again.
  ++generation_;
  boost::system::error_code ignored;
  if (socket_.is_open()) {
    socket_.cancel(ignored);
    socket_.release();
  }
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  connected_ = false;
  reading_ = writing_ = false;
  timer_.cancel();
  // Their answers go out from the I/O loop, not from inside whoever noticed the break.
  for (auto& w : waiting_) net::post(io_, [done = std::move(w.done)] { done(std::nullopt); });
  waiting_.clear();
}

}  // namespace kelvora::server
