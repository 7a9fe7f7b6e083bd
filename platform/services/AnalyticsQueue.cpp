// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/AnalyticsQueue.h"

#include <cstdio>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/BrowserStorage.h"
#include "platform/base/SecureRandom.h"

namespace kelvora::platform {
namespace {

// Keeps analytics events in an SQLite table until a server has confirmed them. Push appends a row
// and trims the oldest; NextBatch stamps the oldest rows with a random id and returns them as
// JSON; Acknowledge deletes the rows with that id. The id lives in the rows themselves, so until
// it is acknowledged NextBatch finds the same batch again, even after a restart. Successful
// changes to the rows are followed by BrowserStorage::Store.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_queue("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, day TEXT NOT NULL, name TEXT NOT NULL, "
    "params TEXT NOT NULL, batch TEXT)";

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
  // If preparing fails, st_ stays null, which sqlite3_finalize accepts; callers check ok() before
  // they trust a step.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
  // Parameters count from 1, result columns from 0.
  void Bind(int i, const std::string& s) { sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
  void Bind(int i, long long v) { sqlite3_bind_int64(st_, i, v); }
  int Step() { return sqlite3_step(st_); }
  std::string Text(int col) {
    const unsigned char* t = sqlite3_column_text(st_, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  long long Int(int col) { return sqlite3_column_int64(st_, col); }

private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  Log::Warning(std::string("AnalyticsQueue: ") + (err ? err : "error") + " in " + sql);
  sqlite3_free(err);
  return false;
}

// 12 random bytes become 24 hex digits. Without random bytes the id is empty, and NextBatch then
// gives up rather than mark rows with it.
std::string NewBatchId() {
  auto bytes = SecureRandom::Bytes(12);
  if (!bytes) return {};
  std::string hex;
  char b[3];
  for (unsigned char c : *bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  return hex;
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Log::Warning("AnalyticsQueue: cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory") +
                 "; events are not kept");
    // SQLite usually hands out a connection even when opening fails, so it has to be closed here
    // too; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 2 seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // WAL with NORMAL syncs survives a crash of the game; only a power cut may cost the last few
  // events, which is the right price for analytics (the child's progress is synced in full).
#ifdef __EMSCRIPTEN__
  // Stored whole in the browser after each change (BrowserStorage): a rollback journal keeps it in one file.
  const char* journal = "PRAGMA journal_mode=DELETE";
#else
  const char* journal = "PRAGMA journal_mode=WAL";
#endif
  if (!Exec(db, journal) || !Exec(db, "PRAGMA synchronous=NORMAL") || !Exec(db, kSchema)) {
    sqlite3_close(db);
    return nullptr;
  }
  // As the preferences connection: no syncs at close (the WAL holds every commit).
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return std::unique_ptr<AnalyticsQueue>(new AnalyticsQueue(db));
}

AnalyticsQueue::~AnalyticsQueue() { sqlite3_close(db_); }

bool AnalyticsQueue::Push(const std::string& day, const std::string& name, const std::string& params) {
  // Takes the write lock at the start, so that the insert and the trim are committed or rolled
  // back together.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
  Statement insert(db_, "INSERT INTO analytics_queue(day, name, params) VALUES(?, ?, ?)");
  insert.Bind(1, day);
  insert.Bind(2, name);
  insert.Bind(3, params);
  bool ok = insert.ok() && insert.Step() == SQLITE_DONE;
  // The oldest go first when the queue is full (the server is away for a long time).
  Statement trim(db_,
                 "DELETE FROM analytics_queue WHERE seq <= (SELECT MAX(seq) FROM analytics_queue) - ?");
  // With 10000 as the limit and 10005 as the newest seq, rows up to 5 go and 6 to 10005 stay. Gaps
  // left by acknowledged rows count as well, so fewer than 10000 may remain. Rows already in a
  // batch are not spared.
  trim.Bind(1, static_cast<long long>(kMaxEvents));
  ok = ok && trim.ok() && trim.Step() == SQLITE_DONE;
  if (!ok) {
    Log::Warning(std::string("AnalyticsQueue: cannot keep an event: ") + sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    return false;
  }
  if (!Exec(db_, "COMMIT")) return false;
  BrowserStorage::Store();
  return true;
}

std::size_t AnalyticsQueue::Size() {
  Statement count(db_, "SELECT COUNT(*) FROM analytics_queue");
  return count.ok() && count.Step() == SQLITE_ROW ? static_cast<std::size_t>(count.Int(0)) : 0;
}

std::optional<AnalyticsQueue::Batch> AnalyticsQueue::NextBatch(std::size_t max) {
  std::string id;
  {
    // The block finalizes this read before the update below begins.
    Statement pending(db_, "SELECT batch FROM analytics_queue WHERE batch IS NOT NULL LIMIT 1");
    if (pending.ok() && pending.Step() == SQLITE_ROW) id = pending.Text(0);
  }
  // Only a new batch is limited by max; a pending one is sent again under its old id. The inner
  // query does not test the batch column because no marked row was found.
  if (id.empty()) {
    id = NewBatchId();
    if (id.empty()) return std::nullopt;
    Statement mark(db_,
                   "UPDATE analytics_queue SET batch = ? WHERE seq IN "
                   "(SELECT seq FROM analytics_queue ORDER BY seq LIMIT ?)");
    mark.Bind(1, id);
    mark.Bind(2, static_cast<long long>(max));
    if (!mark.ok() || mark.Step() != SQLITE_DONE) return std::nullopt;
    BrowserStorage::Store();  // the batch keeps its id across a reload, so it is counted once
  }
  Statement rows(db_, "SELECT day, name, params FROM analytics_queue WHERE batch = ? ORDER BY seq");
  rows.Bind(1, id);
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  while (rows.ok() && rows.Step() == SQLITE_ROW) {
    // Parsing without exceptions: text that is not valid JSON, or not an object, becomes {} and
    // the event is still sent.
    auto params = nlohmann::ordered_json::parse(rows.Text(2), nullptr, false);
    if (!params.is_object()) params = nlohmann::ordered_json::object();
    events.push_back({{"day", rows.Text(0)}, {"name", rows.Text(1)}, {"params", params}});
  }
  // With an empty table the update marks nothing and the new id is simply dropped.
  if (events.empty()) return std::nullopt;
  Batch b;
  b.id = id;
  b.count = events.size();
  b.json = nlohmann::ordered_json{{"id", id}, {"events", events}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return b;
}

void AnalyticsQueue::Acknowledge(const std::string& id) {
  Statement del(db_, "DELETE FROM analytics_queue WHERE batch = ?");
  del.Bind(1, id);
  // An unknown id deletes no rows and still counts as done. After a failure the rows keep their
  // id, so NextBatch offers the same batch again.
  if (!del.ok() || del.Step() != SQLITE_DONE)
    Log::Warning(std::string("AnalyticsQueue: cannot forget a sent batch: ") + sqlite3_errmsg(db_));
  else
    BrowserStorage::Store();
}

}  // namespace kelvora::platform
