// SPDX-License-Identifier: GPL-3.0-or-later
// Group commit: a batch's replies wait until its log is on disk, the next batch runs meanwhile, a
// failed sync fails the replies it held, and under a steady stream of batches the write-ahead log
// stays bounded while commits outside batches remain fully synchronous.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "ServerTestSupport.h"
#include "server/SqliteConnection.h"
#include "server/StoragePool.h"

using namespace kelvora::server;
using namespace kelvora::server::test;
using namespace std::chrono_literals;

namespace {

// What the batches did, shared by every connection of a pool; syncs wait until released.
struct Disk {
  std::mutex m;
  std::condition_variable changed;
  int commits = 0, syncsStarted = 0, syncsReleased = 0;
  bool syncResult = true;

  template <class Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock lock(m);
    return changed.wait_for(lock, 5s, pred);
  }
  void ReleaseSync() {
    std::lock_guard lock(m);
    ++syncsReleased;
    changed.notify_all();
  }
};

class ScriptedStorage final : public Storage {
public:
  explicit ScriptedStorage(Disk& disk) : disk_(disk) {}
  bool BeginBatch() override { return true; }
  bool EndBatch() override {
    std::lock_guard lock(disk_.m);
    ++disk_.commits;
    disk_.changed.notify_all();
    return true;
  }
  bool SyncBatch() override {
    std::unique_lock lock(disk_.m);
    int mine = disk_.syncsStarted++;
    disk_.changed.notify_all();
    disk_.changed.wait(lock, [&] { return disk_.syncsReleased > mine; });
    return disk_.syncResult;
  }

  std::optional<std::optional<Account>> FindAccount(std::string_view) override { return std::nullopt; }
  std::optional<Account> CreateAccount(std::string_view, std::string_view, std::int64_t) override { return std::nullopt; }
  std::optional<CodeAdmission> AdmitCodeRequest(std::string_view, std::string_view, std::int64_t, const CodeLimits&) override {
    return std::nullopt;
  }
  std::optional<bool> AdmitAttempt(std::string_view, std::string_view, std::int64_t, int, int) override {
    return std::nullopt;
  }
  bool StoreCode(std::int64_t, std::string_view, std::int64_t, int) override { return false; }
  std::optional<CodeCheck> RedeemCode(std::int64_t, std::string_view, std::int64_t, const DeviceLink&,
                                      std::string_view, int) override {
    return std::nullopt;
  }
  std::optional<std::optional<std::int64_t>> AuthenticateDevice(std::string_view, std::string_view, std::int32_t,
                                                                std::string_view) override {
    return std::nullopt;
  }
  std::optional<bool> CheckDevice(std::int64_t, std::string_view, std::int32_t, std::string_view) override {
    return std::nullopt;
  }
  std::optional<bool> UnlinkDevice(std::int64_t, std::string_view, std::int32_t, std::string_view) override {
    return std::nullopt;
  }
  std::optional<ProgressOutcome> ExchangeProgress(std::int64_t, std::int32_t, const StoredProgress&, bool,
                                                  std::int64_t) override {
    return std::nullopt;
  }
  std::optional<StoredProgress> LoadProgress(std::int64_t, std::int32_t) override { return std::nullopt; }
  std::optional<std::string> Secret(std::string_view, const std::function<std::string()>&) override {
    return std::nullopt;
  }
  bool Ping() override { return true; }

private:
  Disk& disk_;
};

// One writer; with `syncers`, the syncs are theirs, otherwise the writer waits for each itself.
std::unique_ptr<StoragePool> ScriptedPool(Disk& disk, int syncers) {
  std::vector<std::unique_ptr<Storage>> connections;
  connections.push_back(std::make_unique<ScriptedStorage>(disk));
  auto pool = std::make_unique<StoragePool>(std::move(connections), 100, 5s, 64);
  std::vector<std::unique_ptr<Storage>> syncing;
  for (int i = 0; i < syncers; ++i) syncing.push_back(std::make_unique<ScriptedStorage>(disk));
  pool->AddSyncers(std::move(syncing));
  return pool;
}

// A job as the routes make one: its reply goes through Deliver. -1: not answered yet.
struct Answered {
  std::mutex m;
  int durable = -1;
};

bool Submit(StoragePool& pool, Answered& answered) {
  return pool.Submit(
      [&answered](Storage&) {
        StoragePool::Deliver([&answered](bool durable) {
          std::lock_guard lock(answered.m);
          answered.durable = durable ? 1 : 0;
        });
      },
      [&answered] {
        std::lock_guard lock(answered.m);
        answered.durable = 0;
      });
}

int Outcome(Answered& a) {
  std::lock_guard lock(a.m);
  return a.durable;
}

}  // namespace

TEST(GroupCommit, RepliesWaitForTheSyncWhileTheWriterGoesOn) {
  Disk disk;
  auto pool = ScriptedPool(disk, 1);
  // The writer's probe batch at start-up commits nothing worth a sync.
  ASSERT_TRUE(disk.WaitFor([&] { return disk.commits == 1; }));
  Answered first, second;
  ASSERT_TRUE(Submit(*pool, first));
  ASSERT_TRUE(disk.WaitFor([&] { return disk.syncsStarted == 1; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Outcome(first), -1) << "answered before its log reached the disk";

  // The only sync thread waits for the disk; the writer commits the next batch meanwhile.
  ASSERT_TRUE(Submit(*pool, second));
  EXPECT_TRUE(disk.WaitFor([&] { return disk.commits == 3; }));
  disk.ReleaseSync();
  ASSERT_TRUE(disk.WaitFor([&] { return disk.syncsStarted == 2; }));
  EXPECT_EQ(Outcome(first), 1);
  EXPECT_EQ(Outcome(second), -1) << "answered by a sync that began before it committed";

  disk.ReleaseSync();
  pool->Stop();
  EXPECT_EQ(Outcome(second), 1);
}

// With and without sync threads.
TEST(GroupCommit, AFailedSyncFailsTheRepliesItHeld) {
  for (int syncers : {0, 1}) {
    Disk disk;
    disk.syncResult = false;
    auto pool = ScriptedPool(disk, syncers);
    Answered answered;
    ASSERT_TRUE(Submit(*pool, answered));
    ASSERT_TRUE(disk.WaitFor([&] { return disk.syncsStarted == 1; }));
    disk.ReleaseSync();
    pool->Stop();
    EXPECT_EQ(Outcome(answered), 0) << syncers << " sync threads";
  }
}

TEST(GroupCommit, TheLogStaysBoundedAndPlainCommitsStayFullySynchronous) {
  TempFolder dir;
  std::string path = dir.String() + "/batches.db", error;
  auto db = SqliteConnection::Open(path, &error);
  ASSERT_TRUE(db) << error;
  ASSERT_TRUE(db->ExecuteScript("CREATE TABLE rows (id INTEGER PRIMARY KEY, text TEXT NOT NULL)"));
  const std::string text(1500, 'x');
  const int batches = 4000;
  for (int i = 0; i < batches; ++i) {
    ASSERT_TRUE(db->BeginBatch());
    ASSERT_TRUE(db->Run("INSERT INTO rows (id, text) VALUES ($1, $2)", {i, text}));
    ASSERT_TRUE(db->EndBatch());
  }
  ASSERT_TRUE(db->SyncBatch());
  // A connection that only syncs, as the sync threads have them: it has read nothing yet.
  auto syncer = SqliteConnection::Open(path, &error);
  ASSERT_TRUE(syncer) << error;
  EXPECT_TRUE(syncer->SyncBatch());
  // Every batch appends frames; without checkpoints the log would hold thousands of them.
  auto frameBytes = static_cast<std::uintmax_t>(4096 + 24);
  EXPECT_LT(std::filesystem::file_size(path + "-wal"), (SqliteConnection::kCheckpointFrames + 100) * frameBytes);
  auto count = db->Run("SELECT COUNT(*) FROM rows", {});
  ASSERT_TRUE(count && !count->empty());
  EXPECT_EQ((*count)[0][0].value_or(""), std::to_string(batches));
  // Batches commit without SQLite's own sync; everything else still has it (2: FULL).
  auto mode = db->Run("PRAGMA synchronous", {});
  ASSERT_TRUE(mode && !mode->empty());
  EXPECT_EQ((*mode)[0][0].value_or(""), "2");
}
