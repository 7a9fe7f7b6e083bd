// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PostgreSQL (or a compatible, also distributed, database) through libpq. Many server instances
// may share one database: every read-modify-write locks the account's row first.
#include <memory>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

struct pg_conn;

namespace kelvora::server {

class PostgresConnection final : public SqlConnection {
public:
  /// Connects with a libpq connection string. Nothing, with `error` set, when unreachable. A
  /// statement running longer than `statementTimeoutMs` is cancelled by the database.
  static std::unique_ptr<PostgresConnection> Open(const std::string& conninfo, std::string* error,
                                                  int statementTimeoutMs = 10000);
  ~PostgresConnection() override;
  /// What every session runs first: the statement time-out, and notices kept out of the log.
  static std::string SessionSetup(int statementTimeoutMs);

  Dialect GetDialect() const override { return Dialect::Postgres; }
  using SqlConnection::Run;
  std::optional<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params) override;
  bool ExecuteScript(std::string_view script) override;
  /// Inside a batch (group commit), Begin, Commit and Rollback work on a savepoint of the
  /// batch's transaction; the batch's COMMIT is durable itself, so SyncBatch only reports it.
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;
  bool BeginBatch() override;
  bool EndBatch() override;
  bool SyncBatch() override { return batchCommitted_; }
  bool CommitsAfterItsTurn() const override { return true; }
  /// A batch waits at most kBatchLockWaitMs for a row lock (another instance's batch that holds
  /// it commits within that, unless the two wait for each other); a job that gave up before it
  /// changed anything asks to be run again alone.
  bool TakeRetry() override;
  static constexpr int kBatchLockWaitMs = 100;

private:
  explicit PostgresConnection(pg_conn* conn) : conn_(conn) {}
  /// Reconnects after a lost connection; prepared statements are made again afterwards.
  bool EnsureConnected();

  /// COMMIT, true only when the server says it committed (an aborted transaction answers
  /// COMMIT with ROLLBACK).
  bool CommitNow();

  pg_conn* conn_;
  int statementTimeoutMs_ = 10000;
  bool inTransaction_ = false;
  bool batch_ = false;
  bool batchCommitted_ = false;
  bool jobChanged_ = false;    ///< the batch's current job released a savepoint (its work stays)
  bool lockConflict_ = false;  ///< a statement of the current job gave up waiting for a lock
  std::unordered_map<std::string, std::string> prepared_;  ///< statement text -> name
};

}  // namespace kelvora::server
