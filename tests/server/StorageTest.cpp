// SPDX-License-Identifier: GPL-3.0-or-later
// One storage suite, run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "PostgresCluster.h"
#include "ServerTestSupport.h"
#include "server/ProgressRule.h"
#include "server/SqlStorage.h"
#include "server/StorageFactory.h"

using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

using Maker = std::function<std::unique_ptr<Storage>()>;
// Scenarios pass the time in as an argument, so they reach expiry and window edges by adding to
// this value and never sleep.
constexpr std::int64_t kNow = 1'700'000'000;

// The 2 must match the app number the scenarios later pass to CheckDevice, AuthenticateDevice and
// UnlinkDevice; the last field is the passkey value those calls compare.
DeviceLink Link(const std::string& device, const std::string& hash) { return {device, 2, "Tablet", hash}; }

// CreateAccount takes the mail as typed and then the key that identifies the account, so two
// spellings of one address share an account.
void AccountsAreUniquePerKey(const Maker& make) {
  auto s = make();
  auto none = s->FindAccount("kid@example.org");
  // Two layers: the outer value says the lookup itself worked, the inner one whether an account
  // was found. An unknown key is therefore a successful call with an empty inner value.
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  auto a = s->CreateAccount("Kid@Example.org", "kid@example.org", kNow);
  // Creating again with a known key returns the existing account, and the first spelling stays, as
  // the mail check below shows.
  auto b = s->CreateAccount("kid@example.org", "kid@example.org", kNow + 5);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, b->id);
  auto found = s->FindAccount("kid@example.org");
  ASSERT_TRUE(found && *found);
  EXPECT_EQ((*found)->mail, "Kid@Example.org");
  // Text that would change a statement's meaning is stored as plain data.
  std::string hostile = "x'); DELETE FROM accounts; --@example.org";
  // The text goes in as both mail and key, so it passes through the insert and through the lookup
  // that follows.
  auto h = s->CreateAccount(hostile, hostile, kNow);
  ASSERT_TRUE(h);
  auto back = s->FindAccount(hostile);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ((*back)->mail, hostile);
  // The first account is still there, so the DELETE inside the text did not run.
  EXPECT_TRUE(*s->FindAccount("kid@example.org"));
}

void CodesDieAfterTriesExpiryAndUse(const Maker& make) {
  auto s = make();
  auto a = s->CreateAccount("a@example.org", "a@example.org", kNow);
  ASSERT_TRUE(a);
  // Three tries in total, valid until kNow + 600.
  ASSERT_TRUE(s->StoreCode(a->id, "right", kNow + 600, 3));
  // The client argument is left out in these calls, so the three wrong tries count for one and the
  // same client and use up the code's total of 3.
  EXPECT_EQ(s->RedeemCode(a->id, "wrong", kNow, Link("d1", "p1")), CodeCheck::Wrong);
  EXPECT_EQ(s->RedeemCode(a->id, "wrong", kNow, Link("d1", "p1")), CodeCheck::Wrong);
  EXPECT_EQ(s->RedeemCode(a->id, "wrong", kNow, Link("d1", "p1")), CodeCheck::Wrong);
  // The code's tries are spent: a client that tried wrong has no more, even with the right code...
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow, Link("d1", "p1")), CodeCheck::Exhausted);
  EXPECT_EQ(s->CheckDevice(a->id, "d1", 2, "p1"), false);
  // ...and one that had not tried yet has a single one.
  EXPECT_EQ(s->RedeemCode(a->id, "wrong", kNow, Link("d2", "p2"), "10.0.0.2"), CodeCheck::Wrong);
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow, Link("d2", "p2"), "10.0.0.2"), CodeCheck::Exhausted);
  // Running out of tries does not remove the code: a client that has not tried yet can still
  // redeem it with its single try.
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow, Link("d3", "p3"), "10.0.0.3"), CodeCheck::Accepted);
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow, Link("d1", "p1")), CodeCheck::Missing);  // used up

  ASSERT_TRUE(s->StoreCode(a->id, "right", kNow + 600, 3));
  // The expiry moment itself is already too late: at exactly kNow + 600 the answer is Expired.
  // That answer also ends the code, so the next call, back at kNow, finds it Missing.
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow + 600, Link("d1", "p1")), CodeCheck::Expired);
  EXPECT_EQ(s->RedeemCode(a->id, "right", kNow, Link("d1", "p1")), CodeCheck::Missing);

  // A second StoreCode replaces the first. The old text then counts as a wrong try against the new
  // code, which leaves enough of its 3 tries for the right one.
  ASSERT_TRUE(s->StoreCode(a->id, "old", kNow + 600, 3));
  ASSERT_TRUE(s->StoreCode(a->id, "new", kNow + 600, 3));
  EXPECT_EQ(s->RedeemCode(a->id, "old", kNow, Link("d1", "p1")), CodeCheck::Wrong);
  EXPECT_EQ(s->RedeemCode(a->id, "new", kNow, Link("d1", "p1")), CodeCheck::Accepted);
  EXPECT_EQ(s->CheckDevice(a->id, "d1", 2, "p1"), true);
  // A used code must not change the link it made: this call brings another passkey, and the device
  // still answers to p1 afterwards.
  EXPECT_EQ(s->RedeemCode(a->id, "new", kNow, Link("d1", "p2")), CodeCheck::Missing);
  EXPECT_EQ(s->CheckDevice(a->id, "d1", 2, "p1"), true);
}

void DevicesLinkCheckAndUnlink(const Maker& make) {
  auto s = make();
  auto a = s->CreateAccount("a@example.org", "a@example.org", kNow);
  ASSERT_TRUE(a);
  ASSERT_TRUE(s->StoreCode(a->id, "c", kNow + 600, 5));
  ASSERT_EQ(s->RedeemCode(a->id, "c", kNow, Link("tablet", "pk1")), CodeCheck::Accepted);
  // Redeeming used up the first code, so the second device needs one stored again, even with the
  // same text.
  ASSERT_TRUE(s->StoreCode(a->id, "c", kNow + 600, 5));
  ASSERT_EQ(s->RedeemCode(a->id, "c", kNow, Link("phone", "pk2")), CodeCheck::Accepted);
  // A passkey counts only together with its own device and app number: the phone's passkey fails
  // on the tablet, and so does the right passkey under app 3.
  EXPECT_EQ(s->CheckDevice(a->id, "tablet", 2, "pk2"), false);
  EXPECT_EQ(s->CheckDevice(a->id, "tablet", 3, "pk1"), false);
  using Found = std::optional<std::optional<std::int64_t>>;
  // Found(a->id) is a call that worked and matched. Found with an empty inner optional is a call
  // that worked and matched nobody, which differs from an empty outer value, so a storage failure
  // cannot pass as a refusal.
  EXPECT_EQ(s->AuthenticateDevice("a@example.org", "tablet", 2, "pk1"), Found(a->id));
  EXPECT_EQ(s->AuthenticateDevice("a@example.org", "tablet", 2, "pk2"), Found(std::optional<std::int64_t>()));
  EXPECT_EQ(s->AuthenticateDevice("b@example.org", "tablet", 2, "pk1"), Found(std::optional<std::int64_t>()));
  // Unlinking needs the device's own passkey. With the wrong one it returns false and the link
  // stays; with the right one only the tablet goes and the phone stays linked.
  EXPECT_EQ(s->UnlinkDevice(a->id, "tablet", 2, "pk2"), false);
  EXPECT_EQ(s->CheckDevice(a->id, "tablet", 2, "pk1"), true);
  EXPECT_EQ(s->UnlinkDevice(a->id, "tablet", 2, "pk1"), true);
  EXPECT_EQ(s->CheckDevice(a->id, "tablet", 2, "pk1"), false);
  EXPECT_EQ(s->CheckDevice(a->id, "phone", 2, "pk2"), true);
  // A new code on the same device replaces its passkey.
  ASSERT_TRUE(s->StoreCode(a->id, "c", kNow + 600, 5));
  ASSERT_EQ(s->RedeemCode(a->id, "c", kNow, Link("phone", "pk3")), CodeCheck::Accepted);
  EXPECT_EQ(s->CheckDevice(a->id, "phone", 2, "pk2"), false);
  EXPECT_EQ(s->CheckDevice(a->id, "phone", 2, "pk3"), true);
}

void ProgressFollowsTheRule(const Maker& make) {
  auto s = make();
  auto a = s->CreateAccount("a@example.org", "a@example.org", kNow);
  ASSERT_TRUE(a);
  // The flag before the time marks a device's first sync. With nothing stored yet, the sent copy
  // is kept even then.
  auto first = s->ExchangeProgress(a->id, 2, {"P1", 100}, true, kNow);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->sentStored);
  // On a first sync the account's copy wins whatever the timestamps say: 900 is newer than 100,
  // yet P1 stays and comes back for the device to take over.
  auto setup = s->ExchangeProgress(a->id, 2, {"P2", 900}, true, kNow);
  ASSERT_TRUE(setup);
  EXPECT_FALSE(setup->sentStored);
  EXPECT_EQ(setup->serverCopy.progress, "P1");
  EXPECT_EQ(setup->serverCopy.timestamp, 100);
  EXPECT_TRUE(s->ExchangeProgress(a->id, 2, {"P3", 200}, false, kNow)->sentStored);
  // 150 is older than the stored 200, so P4 is dropped and the answer carries P3.
  auto older = s->ExchangeProgress(a->id, 2, {"P4", 150}, false, kNow);
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->sentStored);
  EXPECT_EQ(older->serverCopy.progress, "P3");
  // Equal progress counts as stored although its timestamp is older, so the device has nothing to
  // take over.
  auto same = s->ExchangeProgress(a->id, 2, {"P3", 10}, false, kNow);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->sentStored);
  EXPECT_EQ(s->LoadProgress(a->id, 2)->timestamp, 200);  // an identical older copy changes nothing
  EXPECT_FALSE(s->LoadProgress(a->id, 7).has_value());   // apps keep their own progress
}

void CodeRequestsAreCountedInAWindow(const Maker& make) {
  auto s = make();
  const CodeLimits limits{60, 2, 3, 3, 20};  // window, per pair, per address, per client, pace
  using enum CodeAdmission;
  EXPECT_EQ(s->AdmitCodeRequest("a", "1.1.1.1", kNow, limits), Mail);
  EXPECT_EQ(s->AdmitCodeRequest("a", "1.1.1.1", kNow + 1, limits), Mail);
  EXPECT_EQ(s->AdmitCodeRequest("a", "1.1.1.1", kNow + 1, limits), Refused);  // per pair
  EXPECT_EQ(s->AdmitCodeRequest("a", "2.2.2.2", kNow + 2, limits), Mail);     // another client still may
  EXPECT_EQ(s->AdmitCodeRequest("a", "3.3.3.3", kNow + 2, limits), Refused);  // past the total, no live code
  EXPECT_EQ(s->AdmitCodeRequest("b", "1.1.1.1", kNow + 3, limits), Mail);
  EXPECT_EQ(s->AdmitCodeRequest("c", "1.1.1.1", kNow + 4, limits), Refused);  // per client
  // The address had its last mail at kNow + 2, so at kNow + 22 the pace of 20 has just passed. One
  // second after that mail, the next request is refused again.
  EXPECT_EQ(s->AdmitCodeRequest("a", "3.3.3.3", kNow + 22, limits), Mail);    // past the total, once per pace
  EXPECT_EQ(s->AdmitCodeRequest("a", "4.4.4.4", kNow + 23, limits), Refused);
  EXPECT_EQ(s->AdmitCodeRequest("a", "3.3.3.3", kNow + 83, limits), Mail);    // window moved on
  // Past the total while the address's code lives: nothing new, the code stands.
  auto account = s->CreateAccount("d@example.org", "d", kNow);
  ASSERT_TRUE(account);
  // Three different clients fill the address's total of 3 without touching the limits per pair or
  // per client.
  for (const char* client : {"1.0.0.1", "1.0.0.2", "1.0.0.3"}) EXPECT_EQ(s->AdmitCodeRequest("d", client, kNow, limits), Mail);
  // The code hangs on the account whose key is "d", the same text AdmitCodeRequest gets as the
  // address; that is how the live code is found.
  ASSERT_TRUE(s->StoreCode(account->id, "c", kNow + 600, 5));
  EXPECT_EQ(s->AdmitCodeRequest("d", "1.0.0.4", kNow + 10, limits), Pending);
  EXPECT_EQ(s->AdmitCodeRequest("d", "1.0.0.4", kNow + 700, limits), Mail);  // expired: a new mail
  // Two attempts per 60 are allowed for each kind and client: the third is turned down, and at
  // kNow + 61 the earlier ones no longer count.
  EXPECT_EQ(s->AdmitAttempt("otp", "1.1.1.1", kNow, 60, 2), true);
  EXPECT_EQ(s->AdmitAttempt("otp", "1.1.1.1", kNow, 60, 2), true);
  EXPECT_EQ(s->AdmitAttempt("otp", "1.1.1.1", kNow, 60, 2), false);
  EXPECT_EQ(s->AdmitAttempt("unlink", "1.1.1.1", kNow, 60, 2), true);  // kinds count apart
  EXPECT_EQ(s->AdmitAttempt("otp", "1.1.1.1", kNow + 61, 60, 2), true);
}

void SecretsAreMadeOnce(const Maker& make) {
  auto s = make();
  int made = 0;
  auto first = s->Secret("k", [&] { ++made; return std::string("one"); });
  // A second connection to the same database must get the stored value without calling its own
  // maker, so the counter stays at 1.
  auto second = make()->Secret("k", [&] { ++made; return std::string("two"); });
  EXPECT_EQ(first, "one");
  EXPECT_EQ(second, "one");
  EXPECT_EQ(made, 1);
}

// Many connections racing for one code: exactly one wins.
void ConcurrentRedeemHasOneWinner(const Maker& make) {
  auto setup = make();
  auto a = setup->CreateAccount("a@example.org", "a@example.org", kNow);
  ASSERT_TRUE(a);
  ASSERT_TRUE(setup->StoreCode(a->id, "c", kNow + 600, 5));
  // Each thread gets its own connection, opened before the race starts, so only the redeeming
  // itself is contended.
  std::vector<std::unique_ptr<Storage>> connections;
  for (int i = 0; i < 6; ++i) connections.push_back(make());
  // Losing the race must be an ordinary answer such as Missing. A call that returns no value
  // counts as failed, and none may.
  std::atomic<int> accepted{0}, failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      auto r = connections[i]->RedeemCode(a->id, "c", kNow, Link("d" + std::to_string(i), "p"));
      if (!r) ++failed;
      else if (*r == CodeCheck::Accepted) ++accepted;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(accepted.load(), 1);
  EXPECT_EQ(failed.load(), 0);
}

void ReopeningKeepsDataAndSchema(const Maker& make) {
  {
    // The inner block closes the first connection before the second one opens, so the data must
    // come from the database.
    auto s = make();
    ASSERT_TRUE(s->CreateAccount("a@example.org", "a@example.org", kNow));
  }
  auto again = make();
  auto found = again->FindAccount("a@example.org");
  ASSERT_TRUE(found && *found);
  // SchemaVersion is asked on SqlStorage, while the factory hands out a Storage, hence the cast.
  auto* sql = dynamic_cast<SqlStorage*>(again.get());
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(sql->SchemaVersion(), SqlStorage::LatestVersion());
}

// Calls freshDatabase once per scenario. The Maker it returns stays bound to that one database, so
// a scenario can open several connections to the same data while scenarios never see each other's.
// A failed ASSERT leaves only its own scenario; the loop goes on with the next.
void RunSuite(const std::function<Maker()>& freshDatabase) {
  const std::pair<const char*, void (*)(const Maker&)> scenarios[] = {
      {"AccountsAreUniquePerKey", AccountsAreUniquePerKey},
      {"CodesDieAfterTriesExpiryAndUse", CodesDieAfterTriesExpiryAndUse},
      {"DevicesLinkCheckAndUnlink", DevicesLinkCheckAndUnlink},
      {"ProgressFollowsTheRule", ProgressFollowsTheRule},
      {"CodeRequestsAreCountedInAWindow", CodeRequestsAreCountedInAWindow},
      {"SecretsAreMadeOnce", SecretsAreMadeOnce},
      {"ConcurrentRedeemHasOneWinner", ConcurrentRedeemHasOneWinner},
      {"ReopeningKeepsDataAndSchema", ReopeningKeepsDataAndSchema},
  };
  for (auto [name, scenario] : scenarios) {
    SCOPED_TRACE(name);
    scenario(freshDatabase());
  }
}

// Captures the settings by copy, because the returned Maker outlives the caller's local variable.
// The check inside is an EXPECT since gtest's ASSERT macros cannot be used in a function that
// returns a value.
Maker Opener(ServerSettings settings) {
  return [settings] {
    std::string error;
    auto s = StorageFactory::Open(settings, true, &error);
    EXPECT_TRUE(s) << error;
    return s;
  };
}

}  // namespace

TEST(Storage, SqliteSuite) {
  TempFolder dir;
  int n = 0;
  RunSuite([&] {
    ServerSettings settings;
    // The counter gives every scenario its own folder: db1, db2 and so on.
    settings.dataDir = dir.String() + "/db" + std::to_string(++n);
    return Opener(settings);
  });
}

TEST(Storage, PostgresSuite) {
  // Must outlive RunSuite, since each scenario's database comes from this cluster.
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  RunSuite([&] {
    ServerSettings settings;
    settings.databaseUrl = cluster.FreshDatabase();
    return Opener(settings);
  });
}

TEST(Storage, SqliteFileIsCreatedInWalMode) {
  TempFolder dir;
  ServerSettings settings;
  // Neither folder exists yet, so opening has to create the whole path.
  settings.dataDir = dir.String() + "/new/folder";
  std::string error;
  auto s = StorageFactory::Open(settings, true, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(std::filesystem::exists(settings.SqlitePath()));
  ASSERT_TRUE(s->CreateAccount("a@example.org", "a@example.org", kNow));
  // SQLite keeps the -wal file while a connection is open and normally removes it when the last
  // one closes, so this check needs s still alive after its write.
  EXPECT_TRUE(std::filesystem::exists(settings.SqlitePath() + "-wal"));
}

TEST(Storage, UnreachablePostgresIsAClearError) {
  ServerSettings settings;
  // Nothing is expected to listen on port 1, and the timeout keeps the test short if the
  // connection attempt hangs.
  settings.databaseUrl = "host=127.0.0.1 port=1 connect_timeout=2 dbname=none";
  std::string error;
  EXPECT_FALSE(StorageFactory::Open(settings, true, &error));
  EXPECT_NE(error.find("unreachable"), std::string::npos) << error;
}

// The rule by itself, without a database; ProgressFollowsTheRule checks the same outcomes through
// ExchangeProgress.
TEST(ProgressRule, Table) {
  struct Case {
    // Empty means the account has no progress yet.
    std::optional<StoredProgress> server;
    StoredProgress sent;
    bool setup;
    bool sentWins;
  };
  const Case cases[] = {
      {std::nullopt, {"A", 0}, true, true},     // nothing stored yet
      {std::nullopt, {"A", 5}, false, true},
      {StoredProgress{"S", 5}, {"A", 9}, true, false},   // first sync takes the account's copy
      {StoredProgress{"S", 5}, {"A", 9}, false, true},   // newer wins
      {StoredProgress{"S", 5}, {"A", 4}, false, false},  // older loses
      {StoredProgress{"S", 5}, {"A", 5}, false, false},  // a tie keeps the account's copy
      {StoredProgress{"S", 5}, {"S", 5}, false, true},   // identical is fine
      {StoredProgress{"S", 5}, {"S", 1}, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressRule::SentWins(c.server, c.sent, c.setup), c.sentWins)
        << c.sent.progress << " " << c.sent.timestamp << " setup=" << c.setup;
}
