// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <cstdlib>
#include <thread>

#include "platform/base/Log.h"
#include "server/JobDeadline.h"
#include "server/LogThrottle.h"
#include "server/StorageHealth.h"

namespace kelvora::server {

using platform::Log;

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, std::string* error) {
  // Memory statistics take a global lock on every allocation; we never read them.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  sqlite3_busy_handler(db, &SqliteConnection::OnBusy, connection.get());
  // WAL lets readers run beside the one writer; FULL makes every commit durable.
  // Checkpoints are left to a thread of their own (Checkpoint), so that no commit waits for one.
  if (!connection->ExecuteScript(
          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;")) {
    if (error) *error = "cannot set up the database " + path + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  // After the pragmas: wal_autocheckpoint replaces the commit hook.
  sqlite3_wal_hook(db, &SqliteConnection::OnCommit, connection.get());
  auto mode = connection->Run("PRAGMA journal_mode", {});
  if (!mode || mode->empty() || (*mode)[0][0].value_or("") != "wal") {
    if (error) *error = "the database " + path + " cannot use write-ahead logging";
    return nullptr;
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement.stmt);
  sqlite3_close(db_);
}

SqliteConnection::Statement* SqliteConnection::Prepare(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return &it->second;
  Statement statement;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement.stmt,
                         nullptr) != SQLITE_OK) {
    Log::Error(std::string("Storage: cannot prepare a statement: ") + sqlite3_errmsg(db_));
    return nullptr;
  }
  // Parameters are named $1, $2, ...: find each one's slot once, not on every run.
  for (int index = 1; index <= sqlite3_bind_parameter_count(statement.stmt); ++index) {
    const char* name = sqlite3_bind_parameter_name(statement.stmt, index);
    if (!name || name[0] != '$') continue;
    int number = std::atoi(name + 1);
    if (number < 1) continue;
    if (statement.slots.size() < static_cast<std::size_t>(number)) statement.slots.resize(static_cast<std::size_t>(number), 0);
    statement.slots[static_cast<std::size_t>(number - 1)] = index;
  }
  return &statements_.emplace(std::string(sql), std::move(statement)).first->second;
}

std::optional<SqlRows> SqliteConnection::Run(std::string_view sql, std::span<const SqlValue> params) {
  Statement* statement = Prepare(sql);
  if (!statement) return std::nullopt;
  sqlite3_stmt* stmt = statement->stmt;
  bool bound = true;
  for (std::size_t i = 0; i < params.size() && i < statement->slots.size() && bound; ++i) {
    int index = statement->slots[i];
    if (index == 0) continue;  // a parameter the statement does not use
    const auto& v = params[i].Get();
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) {
      rc = sqlite3_bind_null(stmt, index);
    } else if (auto n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(stmt, index, *n);
    } else {
      // Not copied: the text outlives this call, and the bindings are cleared before it returns.
      auto s = std::get<std::string_view>(v);
      rc = sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    bound = rc == SQLITE_OK;
  }
  SqlRows rows;
  int rc = bound ? SQLITE_ROW : SQLITE_MISUSE;
  while (bound && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    int columns = sqlite3_column_count(stmt);
    SqlRow row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  bool ok = rc == SQLITE_DONE;
  if (!ok && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)) {
    // A lock held elsewhere fails every request alike: one line per interval says it.
    static LogThrottle throttle;
    throttle.Warning(std::string("Storage: statement failed: ") + sqlite3_errmsg(db_));
  } else if (!ok) {
    // A full disk or a read-only file fails every write alike, at the clients' pace.
    static LogThrottle failures;
    failures.Error(std::string("Storage: statement failed: ") + sqlite3_errmsg(db_));
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (!ok) return std::nullopt;
  return rows;
}

bool SqliteConnection::ExecuteScript(std::string_view script) {
  char* message = nullptr;
  std::string text(script);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    Log::Error(std::string("Storage: script failed: ") + (message ? message : "unknown error"));
    sqlite3_free(message);
    return false;
  }
  return true;
}

namespace {
std::timed_mutex& WriteTurn() {
  static std::timed_mutex turn;
  return turn;
}
// Without a job deadline (start-up, migrations) a lock is waited for this long.
constexpr std::chrono::seconds kDefaultBusyWait{5};
}  // namespace

int SqliteConnection::OnBusy(void* self, int count) {
  auto* c = static_cast<SqliteConnection*>(self);
  auto now = std::chrono::steady_clock::now();
  if (count == 0) c->busySince_ = now;
  auto deadline = JobDeadline::Get();
  if (deadline == std::chrono::steady_clock::time_point::max()) deadline = c->busySince_ + kDefaultBusyWait;
  if (now >= deadline) return 0;  // give up: the statement fails with SQLITE_BUSY
  auto pause = std::chrono::microseconds(std::min(10000, 100 << std::min(count, 7)));
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
  return 1;
}

void SqliteConnection::Record(bool ok) {
  if (health) health->RecordWrite(ok);
}

bool SqliteConnection::TakeWriteTurn() {
  writeTurn_ = std::unique_lock(WriteTurn(), std::defer_lock);
  auto deadline = JobDeadline::Get();
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    writeTurn_.lock();
    return true;
  }
  if (writeTurn_.try_lock_until(deadline)) return true;
  static LogThrottle throttle;
  throttle.Warning("Storage: gave up waiting for the database write lock");
  return false;
}

bool SqliteConnection::Begin() {
  if (batch_) {
    // The batch's transaction must still be open: a failure may have rolled it back whole.
    if (sqlite3_get_autocommit(db_)) return false;
    return Run("SAVEPOINT job", {}).has_value();
  }
  if (!TakeWriteTurn()) {
    Record(false);
    return false;
  }
  // A plain commit is synced by SQLite itself; never begin one on a connection left relaxed.
  if (RestoreFullSync() && Run("BEGIN IMMEDIATE", {})) return true;
  writeTurn_.unlock();
  Record(false);
  return false;
}

bool SqliteConnection::Commit() {
  if (batch_) {
    if (sqlite3_get_autocommit(db_)) return false;
    return Run("RELEASE job", {}).has_value();
  }
  bool ok = Run("COMMIT", {}).has_value();
  if (!ok && !sqlite3_get_autocommit(db_)) Run("ROLLBACK", {});
  if (writeTurn_.owns_lock()) writeTurn_.unlock();
  Record(ok);
  return ok;
}

void SqliteConnection::Rollback() {
  Record(false);
  if (batch_) {
    if (!sqlite3_get_autocommit(db_)) ExecuteScript("ROLLBACK TO job; RELEASE job;");
    return;
  }
  if (!sqlite3_get_autocommit(db_)) Run("ROLLBACK", {});
  if (writeTurn_.owns_lock()) writeTurn_.unlock();
}

void SqliteConnection::Checkpoint() {
  // Passive: copies what no reader still needs, without blocking the writer or the readers.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqliteConnection::RestoreFullSync() {
  if (relaxed_ && Run("PRAGMA synchronous=FULL", {})) relaxed_ = false;
  return !relaxed_;
}

bool SqliteConnection::BeginBatch() {
  if (!TakeWriteTurn()) {
    Record(false);
    return false;
  }
  // The batch's commit leaves the sync to SyncBatch, outside the write lock. Outside batches
  // every commit stays fully synchronous.
  relaxed_ = true;
  if (!Run("PRAGMA synchronous=NORMAL", {}) || !Run("BEGIN IMMEDIATE", {})) {
    RestoreFullSync();
    writeTurn_.unlock();
    Record(false);
    return false;
  }
  batch_ = true;
  return true;
}

int SqliteConnection::OnCommit(void* self, sqlite3*, const char*, int frames) {
  auto* c = static_cast<SqliteConnection*>(self);
  c->logFrames_ = frames;
  if (frames < kCheckpointFrames) c->checkpointAt_ = kCheckpointFrames;  // the log started again
  return SQLITE_OK;
}

bool SqliteConnection::EndBatch() {
  batch_ = false;
  bool ok = !sqlite3_get_autocommit(db_) && Run("COMMIT", {}).has_value();
  if (!ok && !sqlite3_get_autocommit(db_)) Run("ROLLBACK", {});
  // Under a steady stream of batches a checkpoint from outside never catches up with the log,
  // which then grows without end. Copied here, before the write turn is given up, all of it
  // reaches the database, and the next batch writes the log again from its start.
  // A reader may hold frames back; then the next try waits until the log has grown again.
  if (ok && logFrames_ >= checkpointAt_) {
    int logged = 0, copied = 0;
    bool whole = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
                 copied == logged;
    checkpointAt_ = whole ? kCheckpointFrames : logFrames_ + kCheckpointFrames;
  }
  RestoreFullSync();
  if (writeTurn_.owns_lock()) writeTurn_.unlock();
  if (!ok) Record(false);
  return ok;
}

bool SqliteConnection::SyncBatch() {
  // The write-ahead log as this connection has it open: its sync is the one a fully synchronous
  // commit makes. It covers every frame written before it, by any connection of the process.
  auto logFile = [this]() -> sqlite3_file* {
    sqlite3_file* file = nullptr;
    bool open = sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) == SQLITE_OK && file &&
                file->pMethods;
    return open ? file : nullptr;
  };
  sqlite3_file* log = logFile();
  // A connection that has not read the database yet has not opened its log either.
  if (!log && Run("SELECT COUNT(*) FROM sqlite_master", {})) log = logFile();
  bool ok = log && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
  if (!ok) {
    static LogThrottle throttle;
    throttle.Warning("Storage: the write-ahead log could not be synced to disk; the writes waiting for it are failed");
  }
  Record(ok);
  return ok;
}

}  // namespace kelvora::server
