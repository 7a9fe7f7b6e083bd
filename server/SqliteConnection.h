#pragma once
// SQLite in WAL mode with full synchronisation: a committed transaction is on disk. Waits for
// the write lock end at the running job's deadline (JobDeadline). In a batch, many jobs share
// one transaction, each in a savepoint of its own, and one commit makes them all durable.
#include <memory>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelvora::server {

class SqliteConnection final : public SqlConnection {
public:
  /// Opens (creating when missing) the database file. Nothing, with `error` set, on failure.
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string* error);
  ~SqliteConnection() override;

  Dialect GetDialect() const override { return Dialect::Sqlite; }
  std::optional<SqlRows> Run(std::string_view sql, const std::vector<SqlValue>& params) override;
  bool ExecuteScript(std::string_view script) override;
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;
  bool BeginBatch() override;
  void Checkpoint() override;
  bool EndBatch() override;

private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3_stmt* Prepare(std::string_view sql);
  bool TakeWriteTurn();
  void Record(bool ok);
  static int OnBusy(void* self, int count);

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  /// Held from Begin to Commit/Rollback: writers of this process queue here in turn instead of
  /// in SQLite's sleeping busy handler, which makes for long, unfair waits under load.
  std::unique_lock<std::timed_mutex> writeTurn_;
  bool batch_ = false;
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace kelvora::server
