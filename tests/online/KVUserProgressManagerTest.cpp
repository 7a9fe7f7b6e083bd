// SPDX-License-Identifier: GPL-3.0-or-later
// The progress sync cycle against a scripted loopback server: what is sent and when, what each
// kind of reply does to the saved progress, and the clock that stamps the changes.
#include "online/KVUserProgressManager.h"

#include <cstdlib>
#include <ranges>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserProgressAPI.h"
#include "online/TimeManager.h"
#include "online/protocol/Form.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/services/UtcClock.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SavedProgress.h"

using namespace kelvora;
using platform::LogCapture;
using platform::Settings;

namespace {

// A scripted reply: a status of 0 never answers.
struct Scripted {
  unsigned status = 200;
  std::string body;
};

// The same literal goes into the account.checksum_salt setting and into Signed, so the checksums
// the code makes and the ones the tests expect agree only while both use this constant.
constexpr const char* kSalt = "Pr0gr5s";
constexpr const char* kProgressPath = "/kvuser/kv-progress.php";
constexpr long long kServerSeconds = 1700000000;       // what "/filetime.php" answers
constexpr long long kDeviceSeconds = 1600000000;       // the device's own clock, frozen
// File times count 100 ns ticks from 1601, and this is the tick count at the Unix epoch. A second
// is 10000000 ticks, so FileTimeText(1700000000) gives 116444736000000000 + 17000000000000000 =
// 133444736000000000.
constexpr long long kFileTimeUnixEpoch = 116444736000000000LL;

// The oracles, written out here rather than taken from the code under test.
std::string Signed(const std::string& base) { return platform::Hash::Sha1Hex(base + kSalt); }
std::string Device() { return platform::Hash::Sha1Hex(platform::Device::DeviceId()); }
std::string FileTimeText(long long unixSeconds) { return std::to_string(kFileTimeUnixEpoch + unixSeconds * 10000000LL); }
// The lines the reply handling and the start-up write (not the line that announces a send).
int ProgressLines(const LogCapture& log) {
  int n = 0;
  for (const auto& l : log.Lines())
    n += l.text.starts_with("ProgressManager:") && !l.text.starts_with("ProgressManager: Has been a change") &&
         !l.text.starts_with("ProgressManager: Setting up progress");
  return n;
}
// The progress travels as a JSON text inside a JSON string, not as a nested object. The checksum
// is taken over that exact text, so parsing it and writing it out again could break the match.
std::string UpdateReply(const std::string& progress, const std::string& timestamp, const std::string& cs) {
  return nlohmann::json{{"result", "update"}, {"progress", progress}, {"timestamp", timestamp}, {"cs", cs}}.dump();
}

using Saved = test_support::SavedProgress;

// Runs the real clock, login and progress components against the loopback server. Much of what it
// touches is process-wide (an environment variable, the preferences store, the fixed clock, the
// settings, two static signals), so whatever the constructor sets up there must be undone on
// teardown or it leaks into the next test.
class KVUserProgressManagerTest : public online_testing::OnlineFixture {
protected:
  KVUserProgressManagerTest() {
    // Copied into a string before setenv, because the pointer getenv returns may not outlive a
    // change to the variable.
    if (const char* dir = std::getenv("KELVORA_DATA_DIR")) savedDataDir = dir;
    setenv("KELVORA_DATA_DIR", data.Path().c_str(), 1);
    platform::Preferences::OpenAt(data / "preferences.db");
    // The device clock stands 100000000 seconds behind the server's, so a timestamp shows at once
    // which of the two clocks made it.
    platform::UtcClock::SetFixedNow(kFileTimeUnixEpoch + kDeviceSeconds * 10000000LL);
    Settings::Set("server.base_url", server.Url(""));
    Settings::Set("account.checksum_salt", kSalt);
    server.Script("/filetime.php", 200, FileTimeText(kServerSeconds));
    server.Script("/kvuser/kv-login.php", 200, nlohmann::json{{"result", "ok"}, {"cs", Signed("ok" + Device())}}.dump());
    server.Script(kProgressPath, 200, R"({"result":"ok"})");
    // Links a change of the saved progress to the manager. Without this connection the setters
    // would save values but no request would follow them.
    DataManager::ProgresoCambiado.Connect([] { KVUserProgressManager::DataHasChange(); });
  }
  // This body runs before the members and the base class are destroyed. The preferences are
  // therefore moved off the database in the temporary folder while that folder still exists, and
  // the signals are cut while the engine is still alive.
  ~KVUserProgressManagerTest() override {
    DataManager::ProgresoCambiado.Disconnect();
    KVUserProgressManager::RefreshForest.Disconnect();
    platform::UtcClock::SetFixedNow(std::nullopt);
    platform::Preferences::OpenAt(":memory:");
    if (savedDataDir)
      setenv("KELVORA_DATA_DIR", savedDataDir->c_str(), 1);
    else
      unsetenv("KELVORA_DATA_DIR");
  }

  // Writes the saved credentials and nothing else. No login request is made here, so a test can
  // sign in before StartGame or in the middle of a run.
  static void SignIn() {
    DataManager::KVLoginUserMail("parent@example.com");
    DataManager::KVLoginPasskey("pk-123");
  }
  // The run-long online objects, as the start-up scene makes them.
  void StartGame(int loginTimeOut = 15) {
    // The login and progress references are set by hand after AddComponent. The saved progress
    // record is read or made within this call, before any frame is stepped, and several tests look
    // at it straight afterwards; that step must not come to depend on the references.
    auto& scene = engine.activeScene();
    clockObject = &scene.CreateObject("TimeManager");
    clockObject->AddComponent<TimeManager>();
    loginObject = &scene.CreateObject("KVUserLoginManager");
    auto& loginAPI = loginObject->AddComponent<KVUserLoginAPI>();
    loginAPI.requestTimeOut = loginTimeOut;
    auto& login = loginObject->AddComponent<KVUserLoginManager>();
    login.loginAPI = &loginAPI;
    progressObject = &scene.CreateObject("KVUserProgressManager");
    api = &progressObject->AddComponent<KVUserProgressAPI>();
    manager = &progressObject->AddComponent<KVUserProgressManager>();
    manager->kvUserLoginManager = &login;
    manager->kvUserProgressAPI = api;
  }
  // Steps one frame so that the old objects are gone before StartGame makes new ones; a leftover
  // clock would make the new one remove itself. Clearing manager keeps AwaitRequests from reading
  // a destroyed component. The other pointers stay stale until the next StartGame.
  void QuitGame() {
    platform::Object::Destroy(clockObject);
    platform::Object::Destroy(loginObject);
    platform::Object::Destroy(progressObject);
    StepFrames(1);
    manager = nullptr;
  }
  // Here n is the total since the test began, not the number of new requests, and it keeps
  // counting across QuitGame. The count rises when a request arrives, so the wait on bSendingInfo
  // is what ensures the reply has been handled too. Gives false when StepUntil reaches its limit.
  bool AwaitRequests(int n) {
    return StepUntil([&] { return server.Count(kProgressPath) >= n && manager && !manager->bSendingInfo; });
  }
  // The form of the last progress request.
  protocol::Form LastSent() {
    // Searches from the newest request backwards, because time and login requests land in the same
    // list. A body that does not decode gives an empty form, as does having no progress request,
    // so a later field check fails instead of crashing.
    for (const auto& seen : std::views::reverse(server.Requests()))
      if (seen.path == kProgressPath) return protocol::Form::Decode(seen.body).value_or(protocol::Form{});
    return {};
  }
  // With exceptions turned off, a record that does not parse comes back as a discarded value and
  // fails the comparison in the test, rather than throwing out of it.
  static nlohmann::json SavedStatus() {
    return nlohmann::json::parse(DataManager::KVProgressStatusJSON(), nullptr, false);
  }

  kelvora::testing::TempFolder data;
  // Holds no value when the variable was not set at all. That differs from being set to an empty
  // string, and the destructor restores each state in its own way.
  std::optional<std::string> savedDataDir;
  test_support::LoopbackHttpServer server;
  platform::Object* clockObject = nullptr;
  platform::Object* loginObject = nullptr;
  platform::Object* progressObject = nullptr;
  KVUserProgressAPI* api = nullptr;
  KVUserProgressManager* manager = nullptr;
};

TEST_F(KVUserProgressManagerTest, FirstRunWaitsForSignInThenSetsUpWithASignedRequest) {
  DataManager::SetEstrellas(4, false);  // before any manager: only logged
  StartGame();
  nlohmann::json status = SavedStatus();
  EXPECT_EQ(status["setup"], true);
  // A fresh record counts as changed, which is what makes it go out once somebody signs in. The
  // four stars are in it although no manager was there to hear of them, because the record is
  // built from the saved progress.
  EXPECT_EQ(status["bHasBeenAChange"], true);
  EXPECT_EQ(status["progress"]["stars"], 4);

  StepFrames(150);  // three seconds signed out
  EXPECT_EQ(server.Count(kProgressPath), 0);

  // Signing in during the run has to be enough: the manager is not restarted, so it must notice
  // the credentials by itself.
  SignIn();
  ASSERT_TRUE(AwaitRequests(1));
  protocol::Form sent = LastSent();
  std::vector<std::string> names;
  for (const auto& [name, value] : sent.Fields()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"mail", "passkey", "device", "app", "progress", "timestamp", "setup", "cs"}));
  EXPECT_EQ(sent.Get("setup"), "true");
  EXPECT_EQ(sent.Get("progress"),
            R"({"stars":4,"age":0,"mode":0,"witchStatus":[1,1,1,1,1,1],"witchScore":[0,0,0,0,0,0],"minigame":[false,false,false,false]})");
  // Stamped when the record was made, before the server's clock had answered.
  const std::string stamp = sent.Get("timestamp");
  EXPECT_EQ(stamp, std::to_string(kDeviceSeconds));
  // The signed text joins the form's values in the order they are sent: mail, passkey, device, app
  // ("2"), progress, timestamp and setup, with the salt last. Reordering or adding a field means
  // changing the checksum on both ends.
  EXPECT_EQ(sent.Get("cs"), Signed("parent@example.com" + std::string("pk-123") + Device() + "2" + sent.Get("progress") +
                                   stamp + "true"));
  // "ok" ends the setup, and the record says so.
  EXPECT_EQ(SavedStatus()["setup"], false);
}

// The setters' last argument tells a change made on this device (false) from one replayed from the
// server (true). Only the first kind is to be sent.
TEST_F(KVUserProgressManagerTest, ChangesWithinTheWaitTravelTogetherAndLaterOnesAreStampedByTheServerClock) {
  SignIn();
  StartGame();
  ASSERT_TRUE(AwaitRequests(1));  // the offer made at every start

  // A level's end: three saved changes within one second make one request carrying all three.
  DataManager::SetPuntosBruja(2, 35, false);
  StepFrames(10);
  DataManager::SetEstrellas(3, false);
  StepFrames(10);
  DataManager::SetEstadoBruja(2, 2, false);
  ASSERT_TRUE(AwaitRequests(2));
  // Two more seconds of frames, longer than the wait that gathers changes, so a second request for
  // the same three changes would show up in the count.
  StepFrames(100);
  EXPECT_EQ(server.Count(kProgressPath), 2);
  protocol::Form sent = LastSent();
  EXPECT_EQ(sent.Get("setup"), "false");
  auto progress = nlohmann::json::parse(sent.Get("progress"));
  EXPECT_EQ(progress["stars"], 3);
  // Witches are numbered from 1 in the setters but from 0 in the lists, so witch 2 is found at
  // index 1.
  EXPECT_EQ(progress["witchStatus"][1], 2);
  EXPECT_EQ(progress["witchScore"][1], 35);
  const long long stamp = std::stoll(sent.Get("timestamp"));
  // The lower bound proves the server's clock was used, since the frozen device clock would give
  // 1600000000. The upper bound leaves room for the time that passes while the test runs.
  EXPECT_GE(stamp, kServerSeconds);
  EXPECT_LE(stamp, kServerSeconds + 30);

  // The same value again is no change, and a change replayed from the server is none either.
  DataManager::SetEstrellas(3, false);
  DataManager::SetEstrellas(9, true);
  StepFrames(100);
  EXPECT_EQ(server.Count(kProgressPath), 2);
}

// All the cases run in order on one save and one manager, so each starts from what the one before
// left behind. The short-list case relies on this: its untouched entries come from the copy taken
// over earlier.
TEST_F(KVUserProgressManagerTest, EachReplyGivesOneLineAndOnlyAVerifiedCopyIsTakenOver) {
  SignIn();
  StartGame();
  ASSERT_TRUE(AwaitRequests(1));
  // Shortened for the last case, whose reply never comes. It must time out well within the 20
  // seconds that AwaitRequests allows.
  api->requestTimeOut = 1;
  const std::string device = Device();
  const std::string full =
      R"({"stars":40,"age":6,"mode":1,"witchStatus":[5,4,3,2,2,1],"witchScore":[10,20,30,40,50,60],"minigame":[true,true,false,true]})";
  const std::string shortLists = R"({"stars":41,"age":6,"mode":0,"witchStatus":[7,6],"witchScore":[99],"minigame":[true]})";
  // Signed and well formed, but what is left out would be written as its default.
  const std::string noStars = R"({"age":6,"mode":1,"witchStatus":[5,4,3,2,2,1],"witchScore":[10,20,30,40,50,60],"minigame":[true,true,false,true]})";
  const std::string noList = R"({"stars":42,"age":6,"mode":1,"witchScore":[10,20,30,40,50,60],"minigame":[true,true,false,true]})";
  struct Case {
    const char* name;
    Scripted reply;
    const char* line;
    bool takesOver;
  };
  const std::vector<Case> cases = {
      {"ok", {200, R"({"result":"ok"})"}, "ProgressManager: Save success", false},
      {"update, right checksum", {200, UpdateReply(full, "1700000500", Signed(full + "1700000500" + device))},
       "ProgressManager: set new values to local", true},
      {"update, checksum of the copy in upper case",
       {200, UpdateReply(full, "1700000500", [&] {
          // The letters of the hex digest are raised and the digits stay as they are, so the value
          // is the same but the text is not. The comparison is exact, and such a copy is refused.
          std::string cs = Signed(full + "1700000500" + device);
          for (char& c : cs) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return cs;
        }())},
       "ProgressManager: Checksum from server not valid", false},
      {"update, signed for another device", {200, UpdateReply(full, "1700000500", Signed(full + "1700000500" + std::string(40, 'a')))},
       "ProgressManager: Checksum from server not valid", false},
      {"update, short lists", {200, UpdateReply(shortLists, "1700000600", Signed(shortLists + "1700000600" + device))},
       "ProgressManager: set new values to local", true},
      {"update, progress that does not read", {200, UpdateReply("{\"stars\":\"many\"}", "1", Signed("{\"stars\":\"many\"}1" + device))},
       "ProgressManager: Server Error", false},
      {"update without stars", {200, UpdateReply(noStars, "1700000700", Signed(noStars + "1700000700" + device))},
       "ProgressManager: Server Error", false},
      {"update without a list", {200, UpdateReply(noList, "1700000700", Signed(noList + "1700000700" + device))},
       "ProgressManager: Server Error", false},
      {"another result", {200, R"({"result":"no"})"}, "ProgressManager: Dont now what to do with result: no", false},
      {"not JSON", {200, "<html>busy</html>"}, "ProgressManager: Server Error", false},
      {"empty", {200, ""}, "ProgressManager: Server Error", false},
      {"wrong shape", {200, R"(["result","ok"])"}, "ProgressManager: Server Error", false},
      {"HTTP 500", {500, R"({"result":"ok"})"}, "ProgressManager: server error progress data (500", false},
      {"no reply (time-out)", {0, ""}, "ProgressManager: server error progress data (0", false},
  };
  int refreshes = 0;
  // The handler refers to a local variable, so it must be disconnected before the test returns. If
  // an ASSERT leaves early, the fixture's destructor does it.
  KVUserProgressManager::RefreshForest.Connect([&] { ++refreshes; });
  int requests = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Script(kProgressPath, c.reply.status, c.reply.body);
    // Setting the same value would not count as a change, so one star is added to get a request
    // out. The reply is scripted first so that it is already waiting when that request arrives.
    DataManager::SetEstrellas(DataManager::GetEstrellas() + 1, false);
    const Saved before = Saved::Read();
    // Both snapshots are taken after the change but before its request goes out. What differs
    // later was therefore done by the reply and not by the setter.
    const std::string statusBefore = DataManager::KVProgressStatusJSON();
    LogCapture log;
    const int refreshesBefore = refreshes;
    ASSERT_TRUE(AwaitRequests(++requests));
    StepFrames(80);  // nothing further is sent: no reply marks a change
    EXPECT_EQ(refreshes - refreshesBefore, c.takesOver ? 1 : 0) << "the forest shows what was taken over";
    EXPECT_EQ(server.Count(kProgressPath), requests);

    EXPECT_EQ(ProgressLines(log), 1);
    EXPECT_TRUE(log.Contains(c.line));
    const Saved after = Saved::Read();
    if (!c.takesOver) {
      EXPECT_EQ(after, before);
      // An accepted save may rewrite the record. After any other reply that is not taken over, the
      // record must stay exactly as the change left it.
      if (std::string(c.name) != "ok") {
        EXPECT_EQ(DataManager::KVProgressStatusJSON(), statusBefore);
      }
      continue;
    }
    nlohmann::json status = SavedStatus();
    EXPECT_EQ(status["setup"], false);
    EXPECT_EQ(status["bHasBeenAChange"], false);
    if (std::string(c.name) == "update, right checksum") {
      EXPECT_EQ(status["lastTimeStamp"], "1700000500");
      EXPECT_EQ(after.stars, 40);
      EXPECT_EQ(after.age, 6);
      EXPECT_EQ(after.mode, 1);
      EXPECT_EQ(after.status, (std::array<int, 6>{5, 4, 3, 2, 2, 1}));
      EXPECT_EQ(after.score, (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
      EXPECT_EQ(after.minigame, (std::array<bool, 4>{true, true, false, true}));
      EXPECT_EQ(DataManager::GetTipoPuzle(), 3);  // normal mode brings its exercise kind
    } else {
      // Only the entries the lists hold are written; the record holds the whole result.
      EXPECT_EQ(after.stars, 41);
      EXPECT_EQ(after.mode, 0);
      // Before this case the statuses are 5,4,3,2,2,1 from the copy taken over earlier. The short
      // list 7,6 replaces the first two, giving 7,6,3,2,2,1, and the single score 99 likewise
      // leaves 20,30,40,50,60 behind it.
      EXPECT_EQ(after.status, (std::array<int, 6>{7, 6, before.status[2], before.status[3], before.status[4], before.status[5]}));
      EXPECT_EQ(after.score, (std::array<int, 6>{99, before.score[1], before.score[2], before.score[3], before.score[4], before.score[5]}));
      EXPECT_EQ(after.minigame, (std::array<bool, 4>{true, before.minigame[1], before.minigame[2], before.minigame[3]}));
      EXPECT_EQ(status["progress"]["witchStatus"].size(), 6u);
      EXPECT_EQ(status["progress"]["witchStatus"][2], before.status[2]);
    }
  }
  KVUserProgressManager::RefreshForest.Disconnect();
  // After a time-out the next change goes out as usual.
  server.Script(kProgressPath, 200, R"({"result":"ok"})");
  DataManager::SetEstrellas(DataManager::GetEstrellas() + 1, false);
  ASSERT_TRUE(AwaitRequests(++requests));
  EXPECT_EQ(nlohmann::json::parse(LastSent().Get("progress"))["stars"], DataManager::GetEstrellas());
}

TEST_F(KVUserProgressManagerTest, AChangeIsStampedAfterTheCopyLastSentOrTakenOver) {
  // The server keeps its own copy on a tie; a change in the same second as the copy it holds
  // must still count as newer.
  SignIn();
  StartGame();
  ASSERT_TRUE(AwaitRequests(1));
  const long long offered = std::stoll(LastSent().Get("timestamp"));
  DataManager::SetEstrellas(1, false);
  ASSERT_TRUE(AwaitRequests(2));
  // Strictly greater, not equal: a stamp that merely repeated the offered one would be a tie,
  // which the server settles in favour of its own copy.
  EXPECT_GT(std::stoll(LastSent().Get("timestamp")), offered);

  const std::string ahead = std::to_string(kServerSeconds + 600);  // another device's clock ran ahead
  const std::string copy = R"({"stars":8,"age":4,"mode":0,"witchStatus":[2,1,1,1,1,1],"witchScore":[0,0,0,0,0,0],"minigame":[false,false,false,false]})";
  server.Script(kProgressPath, 200, UpdateReply(copy, ahead, Signed(copy + ahead + Device())));
  DataManager::SetEstrellas(2, false);
  ASSERT_TRUE(AwaitRequests(3));
  EXPECT_EQ(DataManager::GetEstrellas(), 8);
  server.Script(kProgressPath, 200, R"({"result":"ok"})");
  DataManager::SetEstrellas(9, false);
  ASSERT_TRUE(AwaitRequests(4));
  // The server clock reads only a little over 1700000000 here, behind the copy's 1700000600. The
  // stamp is therefore the copy's plus one, 1700000601, and not the current time.
  EXPECT_EQ(LastSent().Get("timestamp"), std::to_string(kServerSeconds + 601));

  // A copy stamped with the last 32-bit second: the next change cannot go past it.
  const std::string last = "2147483647";
  server.Script(kProgressPath, 200, UpdateReply(copy, last, Signed(copy + last + Device())));
  DataManager::SetEstrellas(10, false);
  ASSERT_TRUE(AwaitRequests(5));
  ASSERT_EQ(DataManager::GetEstrellas(), 8);
  server.Script(kProgressPath, 200, R"({"result":"ok"})");
  DataManager::SetEstrellas(11, false);
  ASSERT_TRUE(AwaitRequests(6));
  // One more than 2147483647 would not fit a signed 32-bit integer, so the stamp stays at that
  // value instead of wrapping to a negative one.
  EXPECT_EQ(LastSent().Get("timestamp"), last);
}

TEST_F(KVUserProgressManagerTest, ASilentServerAtTheSignInCheckDoesNotHoldProgressBackForTheRun) {
  SignIn();
  server.Script("/kvuser/kv-login.php", 0, "");  // never answers
  server.Script("/filetime.php", 0, "");
  LogCapture log;
  StartGame(1);
  ASSERT_TRUE(AwaitRequests(1));
  EXPECT_TRUE(log.Contains("LoginManager: server error checking login 0"));
  // Silence is not a refusal. The saved passkey must survive a check that got no answer, or a
  // server outage would sign the family out.
  EXPECT_EQ(DataManager::KVLoginPasskey(), "pk-123");
}

TEST_F(KVUserProgressManagerTest, ASavedRecordIsOfferedAtStartAndOneThatDoesNotReadIsMadeAfresh) {
  SignIn();
  // Matches the 4 at index 2 of the record written next. If the save and the record disagreed, the
  // start would treat that as a change and the old stamp 1650000000 would not be sent.
  DataManager::SetEstadoBruja(3, 4, true);
  DataManager::KVProgressStatusJSON(
      R"({"lastTimeStamp":"1650000000","setup":false,"bHasBeenAChange":false,"progress":{"stars":0,"age":0,"mode":0,"witchStatus":[1,1,4,1,1,1],"witchScore":[0,0,0,0,0,0],"minigame":[false,false,false,false]}})");
  StartGame();
  ASSERT_TRUE(AwaitRequests(1));
  EXPECT_EQ(LastSent().Get("setup"), "false");
  EXPECT_EQ(LastSent().Get("timestamp"), "1650000000");
  QuitGame();

  // A record that does not read: one line, a fresh record, and the saved progress stands.
  DataManager::KVProgressStatusJSON(R"({"lastTimeStamp":17,"setup":"yes"})");
  // Opened before StartGame because the unreadable record is reported during that call, before the
  // first frame.
  LogCapture log;
  StartGame();
  EXPECT_EQ(ProgressLines(log), 1);
  EXPECT_EQ(DataManager::GetEstadoBruja(3), 4);
  nlohmann::json status = SavedStatus();
  EXPECT_EQ(status["setup"], true);
  EXPECT_EQ(status["progress"]["witchStatus"][2], 4);
  ASSERT_TRUE(AwaitRequests(2));
  EXPECT_EQ(LastSent().Get("setup"), "true");

  // A change the record missed (the game stopped between the two saves) goes out as a change.
  QuitGame();
  // With the signal cut, the score is saved but the record never hears of it, just as if the game
  // had stopped between the two saves. It is connected again before the restart, so the manager
  // has to find the difference by comparing the two.
  DataManager::ProgresoCambiado.Disconnect();
  DataManager::SetPuntosBruja(1, 12, false);
  DataManager::ProgresoCambiado.Connect([] { KVUserProgressManager::DataHasChange(); });
  StartGame();
  ASSERT_TRUE(AwaitRequests(3));
  EXPECT_EQ(nlohmann::json::parse(LastSent().Get("progress"))["witchScore"][0], 12);
}

TEST_F(KVUserProgressManagerTest, TheClockTakesTheServerTimeOrKeepsTheDeviceTime) {
  EXPECT_EQ(TimeManager::GetCurrentTimeAsUnixEpoch(), "");  // no clock yet
  struct Case {
    const char* name;
    Scripted reply;
    long long seconds;
    const char* line;
  };
  // The first reply ends in a newline, which must not spoil the number. In the other three the
  // clock falls back to the device's time, whether the text is unusable or the request failed.
  const std::vector<Case> cases = {
      {"a file time", {200, FileTimeText(kServerSeconds) + "\n"}, kServerSeconds, "TimeManager: Time recieved"},
      {"not a number", {200, "13:45 UTC"}, kDeviceSeconds, "TimeManager: Using device time instead"},
      {"a negative number", {200, "-5"}, kDeviceSeconds, "TimeManager: Using device time instead"},
      {"an HTTP failure", {503, "down"}, kDeviceSeconds, "TimeManager: There was an error getting the time: 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Script("/filetime.php", c.reply.status, c.reply.body);
    LogCapture log;
    platform::Object& o = engine.activeScene().CreateObject("TimeManager");
    o.AddComponent<TimeManager>();
    ASSERT_TRUE(StepUntil([&] { return log.Count("TimeManager:") > 0; }));
    StepFrames(5);
    EXPECT_EQ(log.Count("TimeManager:"), 1);
    EXPECT_TRUE(log.Contains(c.line));
    const long long now = std::stoll(TimeManager::GetCurrentTimeAsUnixEpoch());
    EXPECT_GE(now, c.seconds);
    EXPECT_LE(now, c.seconds + 5);
    // Each clock has to be gone before the next case, since a second one removes itself and would
    // send no request.
    platform::Object::Destroy(&o);
    StepFrames(1);
  }
  // A second clock removes itself; the first keeps the time.
  server.Script("/filetime.php", 200, FileTimeText(kServerSeconds));
  platform::Object& first = engine.activeScene().CreateObject("TimeManager");
  TimeManager& clock = first.AddComponent<TimeManager>();
  // Four requests came from the cases above and the fifth is this clock's. Waiting for startUpTime
  // as well makes sure the reply has been applied, so a sixth request could come only from the
  // second clock.
  ASSERT_TRUE(StepUntil([&] { return server.Count("/filetime.php") == 5 && TimeManager::Instance() == &clock &&
                                     clock.startUpTime == kFileTimeUnixEpoch + kServerSeconds * 10000000LL; }));
  platform::Object& second = engine.activeScene().CreateObject("TimeManager 2");
  second.AddComponent<TimeManager>();
  StepFrames(3);
  EXPECT_EQ(TimeManager::Instance(), &clock);
  EXPECT_EQ(platform::Object::Find("TimeManager 2"), nullptr);
  EXPECT_EQ(server.Count("/filetime.php"), 5);
}

}  // namespace
