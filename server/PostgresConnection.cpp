// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include "platform/base/Log.h"
#include "server/LogThrottle.h"
#include "server/StorageHealth.h"

namespace kelvora::server {

using platform::Log;

namespace {

// Runs SQL over one libpq connection, preparing each statement once per server session and caching
// it by its text. Outside a batch, Begin, Commit and Rollback act on a real transaction; between
// BeginBatch and EndBatch they work on a savepoint, so many jobs share one commit and a failed job
// undoes only its own work. Lock conflicts inside a batch are remembered until TakeRetry is asked
// whether the job can run again.
std::string ErrorOf(PGresult* result, PGconn* conn) {
  // The primary message only: details may quote the values involved.
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string text = primary ? primary : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (state) text += std::string(" (") + state + ")";
  return text;
}

}  // namespace

std::string PostgresConnection::SessionSetup(int statementTimeoutMs) {
  return "SET statement_timeout = " + std::to_string(statementTimeoutMs) + "; SET client_min_messages = warning;";
}

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& conninfo, std::string* error,
                                                             int statementTimeoutMs) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    if (error) {
      std::string text = conn ? PQerrorMessage(conn) : "out of memory";
      while (!text.empty() && text.back() == '\n') text.pop_back();
      *error = "the PostgreSQL database is unreachable: " + text;
    }
    // libpq returns an object even when connecting failed, and it has to be freed; PQfinish
    // accepts null.
    PQfinish(conn);
    return nullptr;
  }
  // Owns the connection from here on, so the early return below closes it.
  std::unique_ptr<PostgresConnection> connection(new PostgresConnection(conn));
  connection->statementTimeoutMs_ = statementTimeoutMs;
  // A stuck query must not hold a worker for ever; notices stay out of the log.
  if (!connection->ExecuteScript(SessionSetup(statementTimeoutMs))) {
    if (error) *error = "cannot set up the PostgreSQL session";
    return nullptr;
  }
  return connection;
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

bool PostgresConnection::EnsureConnected() {
  // Reports what libpq last noticed: a dead connection can still look good until a statement fails
  // on it, and the reconnect then comes with a later call.
  if (PQstatus(conn_) == CONNECTION_OK) return true;
  Log::Warning("Storage: PostgreSQL connection lost, reconnecting");
  PQreset(conn_);
  // Prepared statements and SET values belong to the old server session, so the cache is emptied
  // here and the setup is run again below.
  prepared_.clear();
  inTransaction_ = false;
  if (PQstatus(conn_) != CONNECTION_OK) {
    Log::Error("Storage: PostgreSQL is unreachable");
    return false;
  }
  return ExecuteScript(SessionSetup(statementTimeoutMs_));
}

std::optional<SqlRows> PostgresConnection::Run(std::string_view sql, std::span<const SqlValue> params) {
  // No reconnect inside a transaction: the remaining statements would run in a new session without
  // the work done before them.
  if (!inTransaction_ && !EnsureConnected()) return std::nullopt;
  std::string text(sql);
  auto it = prepared_.find(text);
  if (it == prepared_.end()) {
    // The first statement is `k1`, the next `k2`. Entries are only ever cleared all together, on a
    // reconnect, so a name is not reused within a session.
    std::string name = std::to_string(prepared_.size() + 1);
    name.insert(name.begin(), 'k');
    PGresult* r = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
    bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) Log::Error("Storage: cannot prepare a statement: " + ErrorOf(r, conn_));
    PQclear(r);
    if (!ok) return std::nullopt;
    it = prepared_.emplace(text, name).first;
  }
  // Holds the text that `values` points into. It is sized up front because growing it could move
  // the strings and leave those pointers dangling.
  std::vector<std::string> storage(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<int> lengths(params.size(), 0);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const auto& v = params[i].Get();
    // A null pointer is how libpq receives SQL NULL; an empty string gets a real pointer and stays
    // an empty string.
    if (std::holds_alternative<std::monostate>(v)) continue;
    if (auto n = std::get_if<std::int64_t>(&v)) {
      storage[i] = std::to_string(*n);
    } else {
      storage[i] = std::string(std::get<std::string_view>(v));
    }
    values[i] = storage[i].c_str();
    lengths[i] = static_cast<int>(storage[i].size());
  }
  PGresult* r = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                               lengths.data(), nullptr, 0);
  auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string_view code = state ? state : "";
    // 55P03 means a lock was not available in time, 40P01 that a deadlock was detected.
    if (batch_ && (code == "55P03" || code == "40P01")) {
      // Lost a lock race with another instance's batch: the job is run again after the batch.
      lockConflict_ = true;
    } else {
      static LogThrottle failures;  // a full disk fails every write alike, at the clients' pace
      failures.Error("Storage: statement failed: " + ErrorOf(r, conn_));
    }
    PQclear(r);
    return std::nullopt;
  }
  // A statement that returns no rows gives an empty list, which callers can tell from the nullopt
  // of a failure.
  SqlRows rows;
  int n = PQntuples(r);
  int columns = PQnfields(r);
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    SqlRow row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(r, i, c)) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(std::string(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  PQclear(r);
  return rows;
}

bool PostgresConnection::ExecuteScript(std::string_view script) {
  std::string text(script);
  // Sends all statements in one go. The server stops at the first error, and the result returned
  // is that of the last command run.
  PGresult* r = PQexec(conn_, text.c_str());
  bool ok = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
  if (!ok) Log::Error("Storage: script failed: " + ErrorOf(r, conn_));
  PQclear(r);
  return ok;
}

bool PostgresConnection::CommitNow() {
  PGresult* r = PQexec(conn_, "COMMIT");
  // PostgreSQL answers COMMIT in a failed transaction without an error but with the tag
  // `ROLLBACK`, so the status alone would report lost work as saved.
  bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK && std::string_view(PQcmdStatus(r)) == "COMMIT";
  if (!ok) {
    static LogThrottle failures;
    failures.Error("Storage: a transaction did not commit: " +
                   (r && PQresultStatus(r) == PGRES_COMMAND_OK ? std::string("it had failed before") : ErrorOf(r, conn_)));
  }
  PQclear(r);
  return ok;
}

bool PostgresConnection::BeginBatch() {
  batchCommitted_ = false;
  jobChanged_ = lockConflict_ = false;
  // SET LOCAL ends with the transaction, so the lock timeout applies to this batch only and needs
  // no reset.
  if (!EnsureConnected() ||
      !ExecuteScript("BEGIN; SET LOCAL lock_timeout = " + std::to_string(kBatchLockWaitMs))) {
    if (health) health->RecordWrite(false);
    return false;
  }
  inTransaction_ = batch_ = true;
  return true;
}

bool PostgresConnection::EndBatch() {
  batch_ = inTransaction_ = false;
  // Settles all jobs of the batch at once: a job whose Commit returned true is lost after all if
  // this fails.
  batchCommitted_ = CommitNow();
  if (health) health->RecordWrite(batchCommitted_);
  return batchCommitted_;
}

bool PostgresConnection::Begin() {
  if (batch_) return ExecuteScript("SAVEPOINT job");
  if (!EnsureConnected()) {
    if (health) health->RecordWrite(false);
    return false;
  }
  inTransaction_ = ExecuteScript("BEGIN");
  if (!inTransaction_ && health) health->RecordWrite(false);
  return inTransaction_;
}

bool PostgresConnection::TakeRetry() {
  // A job that has already released a savepoint has work in the batch, and running it again would
  // do that work twice. Reading the flags also clears them, so ask once after each job.
  bool retry = lockConflict_ && !jobChanged_;
  jobChanged_ = lockConflict_ = false;
  return retry;
}

bool PostgresConnection::Commit() {
  if (batch_) {
    // Merges the job's work into the batch's transaction; nothing is durable before EndBatch.
    bool released = ExecuteScript("RELEASE SAVEPOINT job");
    jobChanged_ = jobChanged_ || released;
    return released;
  }
  inTransaction_ = false;
  bool ok = CommitNow();
  if (health) health->RecordWrite(ok);
  return ok;
}

void PostgresConnection::Rollback() {
  if (batch_) {
    // The job's work goes; the batch's transaction stays good for the jobs after it.
    ExecuteScript("ROLLBACK TO SAVEPOINT job; RELEASE SAVEPOINT job");
    return;
  }
  inTransaction_ = false;
  if (health) health->RecordWrite(false);
  // When the connection is lost, the server discards the open transaction itself.
  if (PQstatus(conn_) == CONNECTION_OK) ExecuteScript("ROLLBACK");
}

}  // namespace kelvora::server
