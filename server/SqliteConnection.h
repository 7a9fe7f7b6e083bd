// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite in WAL mode with full synchronisation: a committed transaction is on disk. Waits for
// the write lock end at the running job's deadline (JobDeadline). In a batch, many jobs share
// one transaction, each in a savepoint of its own. A batch commits without waiting for the disk
// and gives up the write lock; SyncBatch then waits for the log to reach the disk (the same sync
// that a fully synchronous commit makes), so that the next batch runs meanwhile.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kelvora::server {

class SqliteConnection final : public SqlConnection {
public:
  /// Past this many frames in the write-ahead log a batch copies it into the database.
  static constexpr int kCheckpointFrames = 1000;

  /// Opens (creating when missing) the database file. Nothing, with `error` set, on failure.
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string* error);
  ~SqliteConnection() override;

  Dialect GetDialect() const override { return Dialect::Sqlite; }
  using SqlConnection::Run;
  std::optional<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params) override;
  bool ExecuteScript(std::string_view script) override;
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;
  bool BeginBatch() override;
  void Checkpoint() override;
  bool EndBatch() override;
  bool SyncBatch() override;

private:
  /// A prepared statement and where each of its parameters $1, $2, ... is bound (0: unused).
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    std::vector<int> slots;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  Statement* Prepare(std::string_view sql);
  bool TakeWriteTurn();
  /// Back to fully synchronous commits after a batch; false when that failed (still relaxed).
  bool RestoreFullSync();
  void Record(bool ok);
  static int OnBusy(void* self, int count);
  static int OnCommit(void* self, sqlite3* db, const char* name, int frames);

  sqlite3* db_;
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements_;
  /// Held from Begin to Commit/Rollback: writers of this process queue here in turn instead of
  /// in SQLite's sleeping busy handler, which makes for long, unfair waits under load.
  std::unique_lock<std::timed_mutex> writeTurn_;
  bool batch_ = false;
  bool relaxed_ = false;  ///< commits do not sync by themselves (set for batches)
  int logFrames_ = 0;     ///< frames in the write-ahead log after this connection's last commit
  int checkpointAt_ = kCheckpointFrames;
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace kelvora::server
