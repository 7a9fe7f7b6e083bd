// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/PreferencesStore.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <sqlite3.h>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/services/BrowserStorage.h"
#include "platform/services/UtcClock.h"

namespace kelvora::platform {
namespace {

// Keeps typed key-value pairs in one SQLite table and falls back to memory when the file can't be
// used. Open tries the path up to twice, moving a bad file aside after the first try. TryOpen
// checks the file and sets up the connection, then Prepare compiles the statements that the reads
// and writes reuse. Sets pass through Write and Run, deletes go to Run directly. Begin, Commit and
// the writes share depth_, open_ and failed_, which settle whether the outermost Commit keeps the
// transaction or rolls it back.
constexpr int kKindInt = 0;
// These numbers are stored in the kind column, so changing them would make values already saved
// read as the other type.
constexpr int kKindText = 1;

// The value column has no declared type, so SQLite keeps integers and texts exactly as bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

// BadFile lets Open move the file away and start again; Failed leaves the file where it is, as for
// a lock or a full disk.
enum class OpenOutcome { Ok, BadFile, Failed };

std::string Quote(std::string_view key) {
  std::string quoted(1, '"');
  quoted.append(key);
  quoted += '"';
  return quoted;
}

struct Connection {
  sqlite3* db = nullptr;
  OpenOutcome outcome = OpenOutcome::Failed;
  std::string error;
};

bool IsCorruption(int rc) {
  // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
  rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

// First column of the first row of `sql` as text, or nullopt on error (rc set).
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  std::optional<std::string> result;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    result = t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    // No row is a success with an empty text, distinct from nullopt; the LIMIT 0 query in TryOpen
    // depends on this.
    result = std::string();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return result;
}

Connection TryOpen(const std::filesystem::path& path, bool memory) {
  Connection c;
  int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &c.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string what) {
    c.error = what + ": " + (c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code));
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    // A plain SQLITE_ERROR counts as a bad file because a table lacking the expected columns fails
    // that way. SQLITE_CANTOPEN counts only if something exists at the path, since otherwise there
    // is nothing to move aside.
    c.outcome = (IsCorruption(code) || (code & 0xff) == SQLITE_ERROR ||
                 ((code & 0xff) == SQLITE_CANTOPEN && exists))
                    ? OpenOutcome::BadFile
                    : OpenOutcome::Failed;
    if (memory) c.outcome = OpenOutcome::Failed;
    sqlite3_close(c.db);
    c.db = nullptr;
    return c;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 2000);
  // Checks come before anything that writes, so a damaged file is set aside exactly as found.
  auto check = QueryText(c.db, "PRAGMA quick_check", rc);
  if (!check) return fail(rc, "check");
  if (*check != "ok") {
    c.error = "check: " + *check;
    c.outcome = OpenOutcome::BadFile;
    sqlite3_close(c.db);
    c.db = nullptr;
    return c;
  }
  auto shape = QueryText(c.db, "SELECT count(*) FROM sqlite_schema WHERE name = 'preferences'", rc);
  if (!shape) return fail(rc, "schema");
  // LIMIT 0 reads no rows, but preparing the query fails if a column is missing, which reveals a
  // table of another shape before anything is written.
  if (*shape != "0" && !QueryText(c.db, "SELECT key, kind, value FROM preferences LIMIT 0", rc))
    return fail(rc, "schema");
  if (!Exec(c.db, kSchema, rc)) return fail(rc, "schema");
  if (!memory) {
#ifdef __EMSCRIPTEN__
    // In the browser the file is stored whole after each commit (BrowserStorage): a rollback
    // journal leaves everything in it, where WAL would need the shared-memory file too.
    auto mode = QueryText(c.db, "PRAGMA journal_mode=DELETE", rc);
    if (!mode) return fail(rc, "journal mode");
#else
    auto mode = QueryText(c.db, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return fail(rc, "journal mode");
    if (*mode != "wal") Log::Warning("Preferences: WAL journal unavailable, using " + *mode);
#endif
  }
  if (!Exec(c.db, "PRAGMA synchronous=FULL", rc)) return fail(rc, "synchronous");
  // Every commit is already synced in the WAL; folding it into the file at close would cost
  // the program's exit a few more syncs (tens of milliseconds on a busy disk). The next open
  // reads the WAL as it is, and writes fold it in now and then.
  if (!memory) sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  c.outcome = OpenOutcome::Ok;
  return c;
}

// Renames the file and its journal companions out of the way; false when the file stays.
bool MoveAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path.string() + ".bad-" + UtcClock::CompactStamp();
  std::error_code ec;
  // Two moves with the same stamp must not overwrite each other: a taken name gets -1, then -2,
  // until one is free.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n)
    aside = path.string() + ".bad-" + UtcClock::CompactStamp() + "-" + std::to_string(n);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("Preferences: cannot move " + path.string() + " aside: " + ec.message());
    return false;
  }
  // A -wal left under the old name would sit beside the fresh file as if it were its journal, so
  // the companions follow the file to its new name.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = path.string() + suffix;
    if (std::filesystem::exists(companion, ec))
      std::filesystem::rename(companion, aside.string() + suffix, ec);
  }
  Log::Error("Preferences: the damaged store was kept as " + aside.string());
  return true;
}

}  // namespace

struct PreferencesStore::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, remove, removeAll}) sqlite3_finalize(s);
  }
};

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& path) {
  bool memory = path == ":memory:";
  for (int attempt = 0; attempt < 2; ++attempt) {
    Connection c = TryOpen(path, memory);
    if (c.outcome == OpenOutcome::Ok) {
      // The store owns the connection from here. If Prepare fails, the store is destroyed at the
      // end of this block, which closes the file before MoveAside renames it.
      std::unique_ptr<PreferencesStore> store(new PreferencesStore(c.db, memory ? "" : path, memory));
      c.error = store->Prepare();
      if (c.error.empty()) return store;
      // A database of another shape under our name: treat it like a damaged one.
      c.outcome = memory ? OpenOutcome::Failed : OpenOutcome::BadFile;
    }
    // Only the first attempt may move the file: a second bad result, or a file that will not move,
    // ends the loop and leads to the memory store.
    if (c.outcome == OpenOutcome::BadFile && attempt == 0) {
      Log::Error("Preferences: store " + path.string() + " is unusable (" + c.error + ")");
      if (MoveAside(path)) continue;
    } else {
      Log::Error("Preferences: cannot open " + path.string() + " (" + c.error + ")");
    }
    break;
  }
  Log::Error("Preferences: keeping values in memory only; they will not survive this run");
  Connection m = TryOpen({}, true);
  std::unique_ptr<PreferencesStore> store(new PreferencesStore(m.db, {}, true));
  // If even this fails, the statements stay null: reads then give their fallbacks, and sets and
  // deletes return false.
  store->Prepare();
  return store;
}

PreferencesStore::PreferencesStore(sqlite3* db, std::filesystem::path file, bool inMemory)
    : db_(db), file_(std::move(file)), inMemory_(inMemory), stmts_(std::make_unique<Statements>()) {}

PreferencesStore::~PreferencesStore() {
  // The statements go first: sqlite3_close refuses with SQLITE_BUSY while some are unfinalized,
  // and the member itself would be destroyed only after this body.
  stmts_.reset();
  sqlite3_close(db_);
}

std::string PreferencesStore::Prepare() {
  if (db_ == nullptr) return "no connection";
  auto prep = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  // The chain stops at the first failure. The upsert replaces kind along with value, so SetInt and
  // then SetString on one key leave a single row of kind 1.
  bool ok = prep("SELECT kind, value FROM preferences WHERE key = ?1", &stmts_->select) &&
            prep("INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &stmts_->upsert) &&
            prep("DELETE FROM preferences WHERE key = ?1", &stmts_->remove) &&
            prep("DELETE FROM preferences", &stmts_->removeAll);
  if (ok) return {};
  std::string error = std::string("prepare: ") + sqlite3_errmsg(db_);
  stmts_ = std::make_unique<Statements>();
  return error;
}

namespace {

void BindKey(sqlite3_stmt* st, std::string_view key) {
  // The view need not end in a zero byte, so its length is passed; SQLITE_TRANSIENT makes SQLite
  // copy the bytes, so the key need not outlive this call.
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs a statement that returns no rows; resets it whatever happens.
bool Run(sqlite3* db, sqlite3_stmt* st, const char* what, std::string_view key) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc == SQLITE_DONE) {
    if (sqlite3_get_autocommit(db)) BrowserStorage::Store();  // committed (not inside a transaction)
    return true;
  }
  Log::Error(std::string("Preferences: ") + what + " " + Quote(key) + " failed: " + sqlite3_errmsg(db));
  return false;
}

}  // namespace

bool PreferencesStore::HasKey(std::string_view key) {
  if (!stmts_->select) return false;
  BindKey(stmts_->select, key);
  bool found = sqlite3_step(stmts_->select) == SQLITE_ROW;
  // Without the reset the select would keep its read transaction open and could not be bound
  // again.
  sqlite3_reset(stmts_->select);
  return found;
}

int PreferencesStore::GetInt(std::string_view key, int fallback) {
  sqlite3_stmt* st = stmts_->select;
  if (!st) return fallback;
  BindKey(st, key);
  int result = fallback;
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    // The kind is checked first because SQLite would convert silently: a text "12abc" would read
    // as 12.
    if (sqlite3_column_int(st, 0) == kKindInt) {
      result = sqlite3_column_int(st, 1);
    } else {
      Log::Warning("Preferences: " + Quote(key) + " holds a text, not a whole number; using the default");
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Preferences: reading " + Quote(key) + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(st);
  return result;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* st = stmts_->select;
  if (!st) return std::string(fallback);
  BindKey(st, key);
  std::string result(fallback);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(st, 0) == kKindText) {
      const unsigned char* t = sqlite3_column_text(st, 1);
      // The byte count sets the length, so texts with zero bytes inside come back whole. The copy
      // is made before the reset, after which t is no longer valid.
      result.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
    } else {
      Log::Warning("Preferences: " + Quote(key) + " holds a whole number, not a text; using the default");
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Preferences: reading " + Quote(key) + " failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(st);
  return result;
}

bool PreferencesStore::Write(std::string_view key, int kind, const int* number, const std::string_view* text) {
  sqlite3_stmt* st = stmts_->upsert;
  if (!st) return false;
  BindKey(st, key);
  sqlite3_bind_int(st, 2, kind);
  if (number) {
    sqlite3_bind_int(st, 3, *number);
  } else {
    sqlite3_bind_text(st, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  }
  const bool ok = Run(db_, st, "saving", key);
  // Outside a Begin transaction a failure concerns this one value; inside, it dooms the whole
  // transaction, which the outermost Commit then rolls back.
  if (!ok && open_) failed_ = true;
  return ok;
}

bool PreferencesStore::SetInt(std::string_view key, int value) { return Write(key, kKindInt, &value, nullptr); }

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, kKindText, nullptr, &value);
}

bool PreferencesStore::Begin() {
  // The depth rises even when BEGIN fails, so each Begin needs its Commit. Begin, Begin, Commit
  // takes depth_ from 0 to 1, 2 and back to 1 without committing; the next Commit reaches 0 and
  // commits.
  if (depth_++ > 0) return open_;
  int rc = SQLITE_OK;
  failed_ = false;
  open_ = Exec(db_, "BEGIN IMMEDIATE", rc);
  if (!open_) Log::Error(std::string("Preferences: cannot start a transaction, saving one by one: ") + sqlite3_errmsg(db_));
  return open_;
}

bool PreferencesStore::Commit() {
  if (depth_ == 0) return false;
  // An inner Commit reports only that no failure has been noted so far; the values are not durable
  // yet.
  if (--depth_ > 0) return open_ && !failed_;
  if (!open_) return false;
  open_ = false;
  int rc = SQLITE_OK;
  if (!failed_ && Exec(db_, "COMMIT", rc)) {
    BrowserStorage::Store();
    return true;
  }
  if (!failed_) Log::Error(std::string("Preferences: committing a transaction failed: ") + sqlite3_errmsg(db_));
  else Log::Error("Preferences: a write of the transaction failed; none of it is saved");
  int ignored = SQLITE_OK;
  // SQLite rolls back by itself on some errors, such as a full disk; autocommit is then on again
  // and a ROLLBACK would itself fail.
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
  failed_ = false;
  return false;
}

bool PreferencesStore::SetAll(std::span<const PreferenceWrite> values) {
  int rc = SQLITE_OK;
  if (!stmts_->upsert) return false;
  // The test is on open_, not depth_: if an outer Begin failed, the list still gets a transaction
  // of its own below.
  if (open_) {
    // Inside a transaction: its commit makes these durable together with the rest.
    for (const PreferenceWrite& w : values) {
      const int* number = std::get_if<int>(&w.value);
      if (!Write(w.key, number ? kKindInt : kKindText, number, std::get_if<std::string_view>(&w.value))) return false;
    }
    return true;
  }
  if (!Exec(db_, "BEGIN IMMEDIATE", rc)) {
    Log::Error(std::string("Preferences: cannot start a write: ") + sqlite3_errmsg(db_));
    return false;
  }
  // Since open_ is false here, Write leaves failed_ alone, and ok decides between commit and
  // rollback. An empty list commits an empty transaction and returns true if that succeeds.
  bool ok = true;
  for (const PreferenceWrite& w : values) {
    if (const int* number = std::get_if<int>(&w.value)) {
      ok = Write(w.key, kKindInt, number, nullptr);
    } else {
      ok = Write(w.key, kKindText, nullptr, std::get_if<std::string_view>(&w.value));
    }
    if (!ok) break;
  }
  if (ok && Exec(db_, "COMMIT", rc)) {
    BrowserStorage::Store();
    return true;
  }
  if (ok) Log::Error(std::string("Preferences: committing a write failed: ") + sqlite3_errmsg(db_));
  int ignored = SQLITE_OK;
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
  return false;
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  if (!stmts_->remove) return false;
  BindKey(stmts_->remove, key);
  const bool ok = Run(db_, stmts_->remove, "deleting", key);
  if (!ok && open_) failed_ = true;
  return ok;
}

bool PreferencesStore::DeleteAll() {
  if (!stmts_->removeAll) return false;
  // There is no key to bind; "every key" fills its place in the log line.
  return Run(db_, stmts_->removeAll, "deleting", "every key");
}

}  // namespace kelvora::platform
