// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One database connection, used by one thread at a time. Statements are prepared once per
// connection (keyed by their text) and always run with bound parameters written $1, $2, ...;
// outside input never becomes part of a statement's text.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvora::server {

class StorageHealth;

class SqlValue {
public:
  SqlValue(std::nullptr_t) {}
  SqlValue(std::int64_t v) : value_(v) {}
  SqlValue(int v) : value_(static_cast<std::int64_t>(v)) {}
  SqlValue(std::string_view v) : value_(v) {}
  SqlValue(const std::string& v) : value_(std::string_view(v)) {}
  SqlValue(const char* v) : value_(std::string_view(v)) {}
  const std::variant<std::monostate, std::int64_t, std::string_view>& Get() const { return value_; }

private:
  std::variant<std::monostate, std::int64_t, std::string_view> value_;
};

using SqlRow = std::vector<std::optional<std::string>>;  ///< cells as text, NULL as nothing
using SqlRows = std::vector<SqlRow>;

class SqlConnection {
public:
  enum class Dialect { Sqlite, Postgres };

  virtual ~SqlConnection() = default;
  virtual Dialect GetDialect() const = 0;
  /// Runs one prepared statement; returns its rows, or nothing on failure (logged).
  virtual std::optional<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params) = 0;
  std::optional<SqlRows> Run(std::string_view sql, std::initializer_list<SqlValue> params) {
    return Run(sql, std::span<const SqlValue>(params.begin(), params.size()));
  }
  /// Runs a constant script of several statements without parameters (schema migrations).
  virtual bool ExecuteScript(std::string_view script) = 0;
  /// Opens a transaction that takes the write lock at once (SQLite) or a plain one (PostgreSQL,
  /// where rows are locked with SELECT ... FOR UPDATE).
  /// Inside a batch, Begin, Commit and Rollback work on a savepoint of the batch's transaction.
  virtual bool Begin() = 0;
  virtual bool Commit() = 0;
  virtual void Rollback() = 0;
  /// Opens one transaction for many jobs (group commit); false when not supported or failed.
  virtual bool BeginBatch() { return false; }
  /// Commits the batch and lets the next one begin at once: true when committed. What it wrote
  /// is durable only once SyncBatch has returned true.
  virtual bool EndBatch() { return false; }
  /// Waits until the last committed batch (and everything committed before it) is on disk.
  virtual bool SyncBatch() { return false; }
  /// See Storage::CommitsAfterItsTurn.
  virtual bool CommitsAfterItsTurn() const { return false; }
  /// See Storage::TakeRetry.
  virtual bool TakeRetry() { return false; }

  /// Copies what the write-ahead log holds into the database (SQLite); nothing elsewhere.
  virtual void Checkpoint() {}

  /// Where write outcomes are reported (may be null).
  StorageHealth* health = nullptr;
};

/// Rolls back on destruction unless committed.
class SqlTransaction {
public:
  explicit SqlTransaction(SqlConnection& connection) : connection_(connection), open_(connection.Begin()) {}
  ~SqlTransaction() {
    if (open_) connection_.Rollback();
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  bool IsOpen() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    return connection_.Commit();
  }

private:
  SqlConnection& connection_;
  bool open_;
};

/// Takes the schema lock inside the open transaction: instances that start together on one
/// PostgreSQL database change its schema one after the other. Nothing to do on SQLite, whose
/// write transaction locks the whole database.
inline bool LockSchema(SqlConnection& db) {
  return db.GetDialect() != SqlConnection::Dialect::Postgres ||
         db.Run("SELECT pg_advisory_xact_lock(84700001)", {}).has_value();
}

/// Runs a schema script (tables made if missing) in a transaction of its own, under the schema lock.
inline bool ExecuteSchemaScript(SqlConnection& db, std::string_view script) {
  SqlTransaction tx(db);
  return tx.IsOpen() && LockSchema(db) && db.ExecuteScript(script) && tx.Commit();
}

}  // namespace kelvora::server
