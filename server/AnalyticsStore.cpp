// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/AnalyticsStore.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "online/protocol/Form.h"
#include "platform/base/Log.h"
#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace kelvora::server {

using platform::Log;

namespace {

// Counts analytics events per day, name and parameters in the database, and prints them as a
// table. Handle decodes a request on the caller's thread and queues it; one worker thread runs
// Record, which checks the whole batch, stores its id and raises the counts in one transaction,
// then replies through the callback. The stored id makes a resent batch count once. queueMutex_
// guards the queue and the stop flag, while dbMutex_ keeps Record and Report from using the one
// connection together.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_counts("
    " day TEXT NOT NULL, event TEXT NOT NULL, params TEXT NOT NULL, total BIGINT NOT NULL,"
    " PRIMARY KEY (day, event, params));"
    "CREATE TABLE IF NOT EXISTS analytics_batches(id TEXT PRIMARY KEY, day TEXT NOT NULL);";

// The most batches that may wait; the one being run has already left the queue. Beyond this Handle
// answers "busy".
constexpr std::size_t kMaxJobs = 64;
constexpr int kBatchMemoryDays = 3;
constexpr int kOldestDay = 60;

bool Printable(const std::string& s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  // Unsigned matters here: as signed chars, the bytes of UTF-8 letters would be negative and fail
  // the test against 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Checks the fixed-width shape that ReadBatch relies on when it compares days as plain strings.
bool IsDay(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool IsBatchId(const std::string& s) {
  if (s.size() < 8 || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

struct Event {
  std::string day, name, params;
};

// The events of a batch in the stored form (parameters as sorted JSON of texts and numbers), or
// nothing when the batch is not one.
std::optional<std::pair<std::string, std::vector<Event>>> ReadBatch(const std::string& text, const std::string& today,
                                                                    std::string* why) {
  // Writes the reason without a null check, so the caller must pass a real string, as Record does.
  auto fail = [&](const char* w) -> std::optional<std::pair<std::string, std::vector<Event>>> {
    *why = w;
    return std::nullopt;
  };
  // Broken JSON gives a discarded value, which is not an object either, so the next check covers
  // both cases.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return fail("not a JSON object");
  if (!j.contains("id") || !j["id"].is_string() || !IsBatchId(j["id"].get<std::string>())) return fail("no batch id");
  if (!j.contains("events") || !j["events"].is_array()) return fail("no events");
  if (j["events"].size() > AnalyticsStore::kMaxEvents) return fail("too many events");
  const std::string oldest = AnalyticsStore::Day(kOldestDay);
  std::vector<Event> events;
  for (const auto& e : j["events"]) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) return fail("an event has no name");
    Event ev;
    ev.name = e["name"].get<std::string>();
    if (!Printable(ev.name, 100)) return fail("an event name is not printable text of 1 to 100 bytes");
    // A day the device cannot have meant (its clock is off) counts as today.
    ev.day = e.contains("day") && e["day"].is_string() ? e["day"].get<std::string>() : today;
    // Year-first days of equal width sort as text in time order. A day exactly kOldestDay back
    // still counts as itself; an older or a future one becomes today.
    if (!IsDay(ev.day) || ev.day > today || ev.day < oldest) ev.day = today;
    nlohmann::json params = nlohmann::json::object();
    if (e.contains("params") && e["params"].is_object()) {
      if (e["params"].size() > 16) return fail("an event has too many parameters");
      for (const auto& [k, v] : e["params"].items()) {
        if (!Printable(k, 40)) return fail("a parameter name is not printable text");
        // Length is in bytes. Fractions, booleans, null and nested values refuse the whole batch,
        // not just the event.
        if (v.is_string() && v.get<std::string>().size() <= 100)
          params[k] = v;
        else if (v.is_number_integer())
          params[k] = v;
        else
          return fail("a parameter is neither a short text nor a whole number");
      }
    }
    // The JSON object keeps its keys sorted, so {"b":1,"a":"x"} and {"a":"x","b":1} both give
    // {"a":"x","b":1} and share one row. An event without parameters is stored as {}.
    ev.params = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    events.push_back(std::move(ev));
  }
  return std::make_pair(j["id"].get<std::string>(), std::move(events));
}

}  // namespace

std::string AnalyticsStore::Day(int daysAgo) {
  // Days are in UTC, which has no clock changes, so stepping back 24 hours lands on the previous
  // calendar day.
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(24) * daysAgo);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
  return day;
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::Open(const ServerSettings& settings, std::string* error) {
  std::unique_ptr<SqlConnection> db;
  if (!settings.databaseUrl.empty())
    db = PostgresConnection::Open(settings.databaseUrl, error);
  else
    db = SqliteConnection::Open(settings.SqlitePath(), error);
  if (!db) return nullptr;
  // Runs at each opening; IF NOT EXISTS leaves existing tables and their counts alone.
  if (!ExecuteSchemaScript(*db, kSchema)) {
    if (error) *error = "cannot add the analytics tables";
    return nullptr;
  }
  return std::make_unique<AnalyticsStore>(std::move(db));
}

AnalyticsStore::AnalyticsStore(std::unique_ptr<SqlConnection> connection) : db_(std::move(connection)) {
  worker_ = std::thread([this] { Work(); });
}

AnalyticsStore::~AnalyticsStore() {
  {
    // Set under the mutex so the worker cannot miss it between testing its condition and going to
    // sleep. The lock must be released before the join, as the worker needs it to finish.
    std::lock_guard lock(queueMutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void AnalyticsStore::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(queueMutex_);
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      // Reached with an empty queue only when stopping. Jobs still waiting at that point are run
      // first, so their callers get a reply.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the queue lock, so Handle can go on queueing during the database work.
    job();
  }
}

AnalyticsStore::Outcome AnalyticsStore::Record(const std::string& batchJson, const std::string& today, std::string* why) {
  std::string reason;
  auto batch = ReadBatch(batchJson, today, &reason);
  if (!batch) {
    if (why) *why = reason;
    return Outcome::Invalid;
  }
  // Taken after the batch has been checked, so parsing does not hold up a report. It is held to
  // the end because the transaction spans several statements on the shared connection.
  std::lock_guard lock(dbMutex_);
  SqlTransaction tx(*db_);
  if (!tx.IsOpen()) return Outcome::Failed;
  // A new id returns one row, a known id none. It shares the transaction with the counts: were it
  // committed alone and a count then failed, a resend would pass for already counted and its
  // events would be lost.
  auto fresh = db_->Run("INSERT INTO analytics_batches(id, day) VALUES($1, $2) ON CONFLICT(id) DO NOTHING RETURNING id",
                        {batch->first, today});
  if (!fresh) return Outcome::Failed;
  if (fresh->empty()) return tx.Commit() ? Outcome::AlreadyCounted : Outcome::Failed;
  for (const auto& e : batch->second) {
    // The first such event makes a row with total 1, later ones add 1; two equal events in a batch
    // add 2.
    if (!db_->Run("INSERT INTO analytics_counts(day, event, params, total) VALUES($1, $2, $3, 1) "
                  "ON CONFLICT(day, event, params) DO UPDATE SET total = analytics_counts.total + 1",
                  {e.day, e.name, e.params}))
      return Outcome::Failed;
  }
  // Ids are remembered for a few days only: on the 10th, those stored before the 7th go. A batch
  // resent after that would count again.
  if (!db_->Run("DELETE FROM analytics_batches WHERE day < $1", {Day(kBatchMemoryDays)})) return Outcome::Failed;
  return tx.Commit() ? Outcome::Counted : Outcome::Failed;
}

void AnalyticsStore::Handle(const HttpRequest& request, std::function<void(HttpResponse)> done) {
  auto anonymous = [](HttpResponse r) {
    r.anonymous = true;
    return r;
  };
  if (request.method != "POST")
    return done(anonymous(HttpResponse::Json(405, R"({"result":"no"})", "wrong-method")));
  auto form = protocol::Form::Decode(request.body);
  if (!form) return done(anonymous(HttpResponse::Json(400, R"({"result":"no"})", "bad-form")));
  // The callback is copied, not moved, because the refusal at the end of Handle still needs it.
  // The day is taken when the job runs, not when it is queued.
  auto job = [this, batch = form->Get("batch"), done, anonymous] {
    std::string why;
    switch (Record(batch, Day(), &why)) {
      case Outcome::Counted:
        return done(anonymous(HttpResponse::Json(200, R"({"result":"ok"})", "ok")));
      case Outcome::AlreadyCounted:
        // Same body as for a first count, so a device that missed the first reply learns that the
        // batch has arrived.
        return done(anonymous(HttpResponse::Json(200, R"({"result":"ok"})", "already-counted")));
      case Outcome::Invalid:
        refusals_.Warning("Analytics: a batch was refused: " + why);
        return done(anonymous(HttpResponse::Json(400, R"({"result":"no"})", "bad-batch")));
      case Outcome::Failed:
        return done(anonymous(HttpResponse::Json(503, R"({"result":"busy"})", "storage-error")));
    }
  };
  {
    std::lock_guard lock(queueMutex_);
    if (jobs_.size() < kMaxJobs && !stop_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  // Called after the queue lock is released, so the callback does not hold up the worker or other
  // requests.
  done(anonymous(HttpResponse::Json(503, R"({"result":"busy"})", "busy")));
}

std::optional<std::vector<AnalyticsStore::Row>> AnalyticsStore::Report(int days, const std::string& today) {
  std::lock_guard lock(dbMutex_);
  // Today is one of the days: 7 starts 6 days back, while 1, 0 or a negative number gives today
  // alone.
  const std::string from = Day(std::max(0, days - 1));
  auto rows = db_->Run(
      "SELECT day, event, params, total FROM analytics_counts WHERE day >= $1 AND day <= $2 "
      "ORDER BY day, event, params",
      {from, today});
  if (!rows) return std::nullopt;
  std::vector<Row> out;
  for (const auto& r : *rows) {
    if (r.size() < 4) continue;
    Row row{r[0].value_or(""), r[1].value_or(""), r[2].value_or(""), 0};
    try {
      // A total that cannot be read as a number leaves the count at 0 and keeps the row.
      row.count = std::stoll(r[3].value_or("0"));
    } catch (...) {
    }
    out.push_back(std::move(row));
  }
  return out;
}

int PrintAnalyticsReport(const ServerSettings& settings, int days) {
  std::string error;
  auto store = AnalyticsStore::Open(settings, &error);
  if (!store) {
    std::fprintf(stderr, "kelvora-server: cannot open the database: %s\n", error.c_str());
    return 1;
  }
  auto rows = store->Report(days, AnalyticsStore::Day());
  if (!rows) {
    std::fprintf(stderr, "kelvora-server: cannot read the analytics counts\n");
    return 1;
  }
  // Starting widths are the lengths of the headings "event" and "parameters", so the columns line
  // up even when there are no rows.
  std::size_t eventWidth = 5, paramsWidth = 10;
  for (const auto& r : *rows) {
    eventWidth = std::max(eventWidth, r.event.size());
    paramsWidth = std::max(paramsWidth, r.params.size());
  }
  std::printf("%-10s  %-*s  %-*s  %8s\n", "day", static_cast<int>(eventWidth), "event", static_cast<int>(paramsWidth),
              "parameters", "count");
  std::int64_t total = 0;
  for (const auto& r : *rows) {
    std::printf("%-10s  %-*s  %-*s  %8lld\n", r.day.c_str(), static_cast<int>(eventWidth), r.event.c_str(),
                static_cast<int>(paramsWidth), r.params.c_str(), static_cast<long long>(r.count));
    total += r.count;
  }
  std::printf("%zu rows, %lld events in the last %d days\n", rows->size(), static_cast<long long>(total), days);
  return 0;
}

}  // namespace kelvora::server
