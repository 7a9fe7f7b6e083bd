// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short reads on PostgreSQL from an I/O thread, without blocking it: one connection in libpq's
// non-blocking pipeline mode, driven by that thread's io_context. Queries from every request of
// the thread go out back to back and their answers come back in order, so a round trip to the
// database is shared by all the requests waiting at that moment, and no request changes
// threads. Every query is sent with its own sync point: one that fails fails alone.
//
// The I/O thread never connects: the first connection and every later one are made by
// Reconnect, called from another thread (start-up, the health probe), and handed over. While
// there is no connection, or too many queries wait, Run says no and the caller takes the
// ordinary way through the database workers. A query still unanswered at its deadline fails,
// with every other one waiting behind it, and the connection is dropped.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlConnection.h"

struct pg_conn;

namespace kelvora::server {

class PostgresReader {
public:
  using Clock = std::chrono::steady_clock;
  /// The rows, or nothing when the query failed or ran out of time.
  using Done = std::function<void(std::optional<SqlRows>)>;

  /// `statements`: the read-only statements this reader runs (constant texts with $1, $2, ...
  /// parameters), prepared on every connection; Run names them by their index. `wait`: the
  /// longest a query may take; `maxWaiting`: how many may wait for their answers at once.
  PostgresReader(boost::asio::io_context& io, std::string conninfo, std::vector<std::string> statements,
                 std::chrono::milliseconds wait, std::size_t maxWaiting = 512);
  ~PostgresReader();
  PostgresReader(const PostgresReader&) = delete;
  PostgresReader& operator=(const PostgresReader&) = delete;

  /// On the reader's I/O thread only. Sends statement `statement` with `params`; `done` is
  /// called later on this thread (never from within Run). False, with nothing sent and `done`
  /// never called, when there is no connection or too many queries wait.
  bool Run(std::size_t statement, std::vector<std::string> params, Done done);
  /// From any thread but the I/O thread: connects when there is no connection (blocking) and
  /// hands the connection over. An error text when the database cannot be reached.
  std::optional<std::string> Reconnect();
  /// True while a connection is in use.
  bool Connected() const { return connected_; }

private:
  struct Waiting {
    Done done;
    Clock::time_point deadline;
    std::optional<SqlRows> rows;
    bool failed = false;
  };
  void Install(pg_conn* conn);
  void Flush();
  void WaitToRead();
  /// Waits until the socket can be read or written, with `waiting` set meanwhile, then calls `then`.
  void Watch(boost::asio::posix::stream_descriptor::wait_type what, bool& waiting, void (PostgresReader::*then)());
  void OnReadable();
  void Drain();
  void ArmTimer();
  void OnTimer();
  /// Drops the connection and fails every waiting query (their answers posted, not called here).
  void Break(const std::string& why);

  boost::asio::io_context& io_;
  std::string conninfo_;
  std::vector<std::string> statements_;
  std::chrono::milliseconds wait_;
  std::size_t maxWaiting_;
  pg_conn* conn_ = nullptr;                   ///< used on the I/O thread only
  boost::asio::posix::stream_descriptor socket_;  ///< the connection's socket, not owned
  boost::asio::steady_timer timer_;
  std::deque<Waiting> waiting_;
  std::uint64_t generation_ = 0;  ///< one per connection: handlers of an old one do nothing
  bool reading_ = false, writing_ = false, timerArmed_ = false;
  std::atomic<bool> connected_{false};
  std::atomic<bool> connecting_{false};
};

}  // namespace kelvora::server
