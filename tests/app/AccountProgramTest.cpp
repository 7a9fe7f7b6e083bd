// SPDX-License-Identifier: GPL-3.0-or-later
// A parent's account carries the child's progress from device to device, through the real program:
// each device is a `kelvora` process on a data folder of its own (so a device id of its own),
// whose bots sign in as a parent would (the user button, the parental gate read and passed, the
// address and the mailed code typed on the sign-in screens) and play the game, against a real
// kelvora-server process. A run is stopped as a parent closes the app (SIGTERM) once it is in a
// level with nothing left to send, and the saved stores are then compared key by key.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "core/DataManager.h"
#include "platform/base/Settings.h"
#include "platform/services/Preferences.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/SavedProgress.h"

using namespace kelvora;
using kelvora::testing::TempFolder;

namespace {

constexpr const char* kMail = "mama.lopez+peques@correo-familia.example";

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t Count(const std::string& text, const std::string& what, std::size_t from = 0) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The text in the first row of `sql`, read from a database file read-only while its program runs
// (empty when there is none yet).
std::string ReadOnlyQuery(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) text = t;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return text;
}

// Whether a device's saved sync status holds a change the server has not answered yet (its
// bHasBeenAChange, saved at every change and again at every reply). Read straight from the file:
// the store's own reads would repair a value they catch half written, and so write into the
// running game's store.
bool Pending(const TempFolder& device) {
  auto status = nlohmann::json::parse(
      ReadOnlyQuery(device / "preferences.db", "SELECT value FROM preferences WHERE key = 'KV_PROGRESS_GAME_DATA_JSON'"),
      nullptr, false);
  return !status.is_object() || status.value("bHasBeenAChange", true);
}

using Saved = test_support::SavedProgress;

// Every saved value that progress sync carries, read from a device's store after its run.
Saved SavedOf(const TempFolder& device) {
  platform::Preferences::OpenAt(device / "preferences.db");
  Saved s = Saved::Read();
  platform::Preferences::OpenAt(":memory:");
  return s;
}

// The account's progress as the server stores it (one account on the server).
Saved SavedOnServer(const TempFolder& serverData) {
  auto j = nlohmann::json::parse(ReadOnlyQuery(serverData / "kelvora.db", "SELECT progress FROM progress"), nullptr, false);
  Saved s{-1, -1, -1, {}, {}, {}};
  if (!j.is_object()) return s;
  s.stars = j.value("stars", -1), s.age = j.value("age", -1), s.mode = j.value("mode", -1);
  auto at = [&j](const char* key, std::size_t i) {
    const nlohmann::json& list = j[key];
    return list.is_array() && i < list.size() ? list[i] : nlohmann::json();
  };
  for (std::size_t i = 0; i < 6; ++i) {
    s.status[i] = at("witchStatus", i).is_number_integer() ? at("witchStatus", i).get<int>() : -1;
    s.score[i] = at("witchScore", i).is_number_integer() ? at("witchScore", i).get<int>() : -1;
  }
  for (std::size_t i = 0; i < 4; ++i) s.minigame[i] = at("minigame", i).is_boolean() && at("minigame", i).get<bool>();
  return s;
}

// Key by key: the same saved progress (age and mode left out when another bot may have chosen them
// since).
void ExpectSame(const Saved& device, const Saved& expected, bool ageAndMode = true) {
  std::ostringstream both;
  both << "device: " << device << "\nexpected: " << expected;
  SCOPED_TRACE(both.str());
  test_support::ExpectSameProgress(device, expected, ageAndMode);
}

// Key by key: `later` holds everything `earlier` had earned (stars and a witch's points only grow
// until her next state, which starts her points again; a minigame once open stays open), and more.
void ExpectBuiltOn(const Saved& later, const Saved& earlier) {
  std::ostringstream both;
  both << "later: " << later << "\nearlier: " << earlier;
  SCOPED_TRACE(both.str());
  EXPECT_GE(later.stars, earlier.stars) << "Estrellas";
  bool further = later.stars > earlier.stars;
  for (int i = 0; i < 6; ++i) {
    EXPECT_GE(later.status[i], earlier.status[i]) << "EstadoBruja" << i + 1;
    if (later.status[i] == earlier.status[i]) {
      EXPECT_GE(later.score[i], earlier.score[i]) << "PuntosBruja" << i + 1;
    }
    further = further || later.status[i] > earlier.status[i] || later.score[i] > earlier.score[i];
  }
  for (int i = 0; i < 4; ++i)
    if (earlier.minigame[i]) {
      EXPECT_TRUE(later.minigame[i]) << "Minijuego" << i + 1;
    }
  EXPECT_TRUE(further) << "the second device played further";
}

// One start of the game on a device, as its own process; its log (standard error) is watched.
class GameProcess {
public:
  GameProcess(const TempFolder& device, const std::string& baseUrl, const std::vector<std::string>& args)
      : out_(device / "run.out"), log_(device / "run.log") {
    std::filesystem::remove(out_);
    std::filesystem::remove(log_);
    const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
    std::vector<std::string> argv{exe, "--headless"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c;
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (!std::freopen(out_.c_str(), "w", stdout) || !std::freopen(log_.c_str(), "w", stderr)) _exit(126);
      setenv("KELVORA_DATA_DIR", device.Path().c_str(), 1);
      // Account, ads and analytics all on the test's server, as on a machine running ./play.
      for (const char* setting : {"KELVORA_SERVER_BASE_URL", "KELVORA_ADS_BASE_URL", "KELVORA_ANALYTICS_BASE_URL"})
        setenv(setting, baseUrl.c_str(), 1);
      execv(exe.c_str(), c.data());
      _exit(127);
    }
  }
  ~GameProcess() { Stop(); }

  std::string Log() const { return ReadText(log_); }
  // The scene the whole-game run last entered.
  std::string Scene() const {
    const std::string log = Log();
    const auto at = log.rfind("Autoplay: scene \"");
    if (at == std::string::npos) return {};
    const auto start = at + 17;
    return log.substr(start, log.find('"', start) - start);
  }
  bool Running() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }
  // Polls until `done`, or until the run ends by itself (its frame cap) or two minutes pass.
  bool Until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (!Running()) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Closes the app (SIGTERM: the frame loop ends, the result line is printed) and waits for it.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  int ExitStatus() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }
  // The whole-game run's JSON line.
  nlohmann::json Result() const {
    std::string out = ReadText(out_);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    const auto nl = out.find_last_of('\n');
    return nlohmann::json::parse(nl == std::string::npos ? out : out.substr(nl + 1), nullptr, false);
  }

private:
  std::filesystem::path out_, log_;
  pid_t pid_ = -1;
  int status_ = 0;
};

class AccountProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(online_testing::ServerProcess::Binary()))
      GTEST_SKIP() << "kelvora-server is not built in this configuration";
    // The store's own checks read the game's shipped settings.
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    server = std::make_unique<online_testing::ServerProcess>(serverData.Path());
    ASSERT_NE(server->Port(), 0) << server->Log();
    port = server->Port();
  }
  void TearDown() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Settings::SetInstance(nullptr);
  }

  // The whole game played by its bots, signing in with the account first when `signIn`.
  std::unique_ptr<GameProcess> Play(const TempFolder& device, bool signIn) {
    std::vector<std::string> args{"--autoplay", "--frames", "60000"};
    if (signIn) args.insert(args.end(), {"--autoplay-account", kMail, "--outbox", (serverData / "outbox").string()});
    return std::make_unique<GameProcess>(device, server->BaseUrl(), args);
  }
  // Stops a playing run in a level (where no saved progress changes) begun after `levelsEnded`
  // level ends, once the store has nothing left unanswered by the server.
  void StopInALevel(GameProcess& run, const TempFolder& device, std::size_t levelsEnded, std::size_t logFrom = 0) {
    ASSERT_TRUE(run.Until([&] {
      const std::string log = run.Log();
      return Count(log, "Autoplay: scene \"Gameplay\"", logFrom) > levelsEnded && run.Scene() == "Gameplay" &&
             !Pending(device);
    })) << run.Log();
    run.Stop();
    EXPECT_EQ(run.ExitStatus(), 0) << run.Log();
    EXPECT_FALSE(Pending(device)) << "stopped with a change unsent";
  }

  TempFolder serverData, deviceA, deviceB;
  std::unique_ptr<online_testing::ServerProcess> server;
  int port = 0;
};

TEST_F(AccountProgramTest, ProgressFollowsTheAccountFromDeviceToDeviceAndBack) {
  // Device A: a parent signs in through the gate and the screens; the child plays a level.
  auto a = Play(deviceA, true);
  StopInALevel(*a, deviceA, 1);
  const auto ja = a->Result();
  EXPECT_EQ(ja.value("account", ""), "linked") << ja.dump();
  const Saved afterA = SavedOf(deviceA);
  EXPECT_GT(afterA.stars + afterA.score[0] + afterA.status[0], 1) << afterA;
  ExpectSame(SavedOnServer(serverData), afterA);

  // Device B, fresh: signing in to the same address takes A's progress at its first sync, then
  // the child plays further there.
  auto b = Play(deviceB, true);
  ASSERT_TRUE(b->Until([&] { return Count(b->Log(), "ProgressManager: set new values to local") > 0; })) << b->Log();
  const std::size_t takenAt = b->Log().find("ProgressManager: set new values to local");
  EXPECT_GT(b->Log().find("ProgressManager: Save success"), takenAt) << "taken over at the first sync";
  StopInALevel(*b, deviceB, 1, takenAt);
  EXPECT_EQ(b->Result().value("account", ""), "linked");
  const Saved afterB = SavedOf(deviceB);
  ExpectBuiltOn(afterB, afterA);
  ExpectSame(SavedOnServer(serverData), afterB);
  EXPECT_NE(ReadText(deviceA / "device-id"), ReadText(deviceB / "device-id")) << "two devices";

  // A's next start, already linked, nothing played: it offers its older copy and takes B's.
  GameProcess again(deviceA, server->BaseUrl(), {"--frames", "60000"});
  ASSERT_TRUE(again.Until([&] {
    return Count(again.Log(), "ProgressManager: set new values to local") > 0 && !Pending(deviceA);
  })) << again.Log();
  again.Stop();
  EXPECT_EQ(Count(again.Log(), "LoginManager: Login success"), 1u) << again.Log();
  ExpectSame(SavedOf(deviceA), afterB);
  ExpectSame(SavedOf(deviceB), afterB);
}

TEST_F(AccountProgramTest, AServerKilledInTheMiddleOfARunMissesNothingOnceItIsBack) {
  auto a = Play(deviceA, true);
  // Signed in and synchronised once; then the server dies outright.
  ASSERT_TRUE(a->Until([&] { return Count(a->Log(), "ProgressManager: Save success") > 0; })) << a->Log();
  server->Kill();
  // The next level's progress cannot go; the child plays on.
  ASSERT_TRUE(a->Until([&] { return Count(a->Log(), "ProgressManager: server error progress data") > 0; })) << a->Log();
  const std::size_t failedAt = a->Log().find("ProgressManager: server error progress data");
  ASSERT_TRUE(a->Running()) << a->Log();

  // Back on its port and data folder: the next change is sent, and the run ends calm in a level.
  server = std::make_unique<online_testing::ServerProcess>(serverData.Path(), port);
  ASSERT_EQ(server->Port(), port) << server->Log();
  ASSERT_TRUE(a->Until([&] {
    return Count(a->Log(), "ProgressManager: Save success", a->Log().find("ProgressManager: server error progress data")) > 0;
  })) << a->Log();
  const std::string logAtReturn = a->Log();
  StopInALevel(*a, deviceA, 0, logAtReturn.rfind("ProgressManager: Save success"));
  const std::string log = a->Log();
  EXPECT_GE(Count(log, "ProgressManager: Has been a change, send progress", failedAt), 1u) << "retried on the next change";
  EXPECT_GT(Count(log, "Autoplay: scene \"Gameplay\"", failedAt), 0u) << "played on while the server was away";
  const auto ja = a->Result();
  EXPECT_EQ(ja.value("account", ""), "linked") << ja.dump();
  EXPECT_EQ(ja["scenes"].back(), "Gameplay") << ja.dump();
  const Saved afterA = SavedOf(deviceA);
  ExpectSame(SavedOnServer(serverData), afterA);

  // Everything A earned, the part played while the server was away included, reaches B at its
  // first sync (its bot plays on at once: a mode or an age it chose since is its own).
  auto b = Play(deviceB, true);
  ASSERT_TRUE(b->Until([&] {
    return Count(b->Log(), "ProgressManager: set new values to local") > 0 && !Pending(deviceB);
  })) << b->Log();
  b->Stop();
  const std::string logB = b->Log();
  const std::size_t takenAt = logB.find("ProgressManager: set new values to local");
  EXPECT_GT(logB.find("ProgressManager: Save success"), takenAt) << "taken over at the first sync";
  ExpectSame(SavedOf(deviceB), afterA, Count(logB, "ProgressManager: Has been a change", takenAt) == 0);
}

}  // namespace
