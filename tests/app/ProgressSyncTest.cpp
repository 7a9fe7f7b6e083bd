// SPDX-License-Identifier: GPL-3.0-or-later
// A child's progress follows a parent's account across two devices, against real kelvora-server
// processes: each device is the game's own start-up scene with its own data folder and device id,
// signs in through the sign-in manager with the code the server mailed, and plays as a level end
// does (a burst of saved changes). Nothing a child earned may be lost on either device.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserProgressManager.h"
#include "online/TimeManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Device.h"
#include "platform/services/HttpPump.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "scenes/SceneRegistry.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/SavedProgress.h"

using namespace kelvora;
using platform::LogCapture;
using kelvora::testing::TempFolder;

namespace {

constexpr const char* kMail = "familia.garcia+kelvora@example.com";

using Saved = test_support::SavedProgress;

void ExpectSame(const Saved& device, const Saved& expected) { test_support::ExpectSameProgress(device, expected); }

// The screens as the sign-in manager drives them: which window, which pop-up.
struct RecordedScreens : LoginScreens {
  void ShowLoginUI() override {}
  void HideLoginUI() override {}
  void ChangeToWindowState(bool, LoginUIWindowType type) override { windows.push_back(type); }
  void PetitionFailShowPopUp(LoginUIPopUpStrings popUp) override { popUps.push_back(popUp); }
  std::vector<LoginUIWindowType> windows;
  std::vector<LoginUIPopUpStrings> popUps;
};

class ProgressSyncTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(online_testing::ServerProcess::Binary()))
      GTEST_SKIP() << "kelvora-server is not built in this configuration";
    if (const char* dir = std::getenv("KELVORA_DATA_DIR")) savedDataDir = dir;
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated");
    server = std::make_unique<online_testing::ServerProcess>(serverData.Path());
    ASSERT_NE(server->Port(), 0) << server->Log();
    port = server->Port();
    // The game's shipped settings (salt, app id), pointed at this server.
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    for (const char* key : {"server.base_url", "ads.base_url", "analytics.base_url"})
      platform::Settings::Set(key, server->BaseUrl());
  }
  void TearDown() override {
    Quit();
    platform::Settings::SetInstance(nullptr);
    if (savedDataDir)
      setenv("KELVORA_DATA_DIR", savedDataDir->c_str(), 1);
    else
      unsetenv("KELVORA_DATA_DIR");
  }

  // A start of the game on a device: its data folder (preferences, device id), the start-up scene.
  void Start(const TempFolder& device) {
    setenv("KELVORA_DATA_DIR", device.Path().c_str(), 1);
    platform::Preferences::OpenAt(device / "preferences.db");
    engine = std::make_unique<platform::Engine>();
    engine->AddSystem(std::make_unique<platform::HttpPump>());
    ConnectLayers();
    RegisterGameScenes(*engine);
    DataManager::SetCinematica(1);  // the film seen: the start-up goes to the forest
    engine->LoadSceneNow("company");
    ASSERT_NE(KVUserLoginManager::Instance(), nullptr);
    ASSERT_NE(KVUserProgressManager::Instance(), nullptr);
    KVUserLoginManager::Instance()->loginUIController = &screens;
    ASSERT_TRUE(StepUntil([&] { return engine->activeScene().name() == "Menu"; }));
  }
  void Quit() {
    if (!engine) return;
    engine.reset();
    DisconnectLayers();
    platform::Preferences::OpenAt(":memory:");
  }

  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      engine->Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The sign-in screens' flow, as a parent goes through it: the address (registered if new), then
  // the code read from the mail.
  void SignIn() {
    KVUserLoginManager* login = KVUserLoginManager::Instance();
    screens.windows.clear();
    DataManager::KVLoginUserMail(kMail);  // the mail window saves the address first
    int mails = Mails();
    login->UserSendMailToCheckForOTP(kMail);
    ASSERT_TRUE(StepUntil([&] { return !screens.windows.empty(); }));
    if (screens.windows.back() == LoginUIWindowType::REGISTER) {
      login->UserSendMailToRegister(kMail, true);
      ASSERT_TRUE(StepUntil([&] { return screens.windows.back() == LoginUIWindowType::CODE; }));
    }
    ASSERT_EQ(screens.windows.back(), LoginUIWindowType::CODE);
    std::optional<std::string> code;
    ASSERT_TRUE(StepUntil([&] {
      int now = 0;
      code = server->NewestCode(&now);
      return now > mails && code;
    })) << server->Log();
    login->UserSendCode(kMail, *code);
    ASSERT_TRUE(StepUntil([&] { return screens.windows.back() == LoginUIWindowType::CONGRATULATIONS; }));
    EXPECT_TRUE(login->UserIsLoggedIn());
  }
  int Mails() const {
    int mails = 0;
    server->NewestCode(&mails);
    return mails;
  }
  // Waits for the reply line `line` to be written once more than `before` times, the sync idle.
  bool AwaitSync(const LogCapture& log, const char* line, int before) {
    return StepUntil([&] {
      KVUserProgressManager* m = KVUserProgressManager::Instance();
      return log.Count(line) > before && m && !m->bSendingInfo;
    });
  }
  // The end of a level as the forest delivers it: points to the witch, stars, sometimes her next
  // state and her minigame. Several saved changes within a moment.
  static void PlayLevel(int bruja, int puntos, int estrellas, bool completa) {
    DataManager::SetPuntosBruja(bruja, DataManager::GetPuntosBruja(bruja) + puntos, false);
    DataManager::SetEstrellas(DataManager::GetEstrellas() + estrellas, false);
    if (completa) {
      DataManager::SetEstadoBruja(bruja, DataManager::GetEstadoBruja(bruja) + 1, false);
      DataManager::SetPuntosBruja(bruja, 0, false);
      if (bruja <= 4) DataManager::SetMinijuego(bruja, true, false);
    }
  }

  TempFolder serverData, deviceA, deviceB;
  std::unique_ptr<online_testing::ServerProcess> server;
  int port = 0;
  std::unique_ptr<platform::Engine> engine;
  RecordedScreens screens;
  std::optional<std::string> savedDataDir;
};

TEST_F(ProgressSyncTest, ProgressFollowsTheAccountFromDeviceToDeviceAndBack) {
  LogCapture log;
  // Device A: the child plays before a parent signs in, then after.
  Start(deviceA);
  DataManager::SetEdad(5, false);
  PlayLevel(1, 40, 2, false);
  const std::string deviceIdA = platform::Device::DeviceId();
  SignIn();
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: Save success", 0)) << server->Log();
  int saved = log.Count("ProgressManager: Save success");
  PlayLevel(1, 60, 3, true);
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: Save success", saved));
  const Saved afterA = Saved::Read();
  EXPECT_EQ(afterA.status[0], 2);
  EXPECT_TRUE(afterA.minigame[0]);
  Quit();

  // Device B, fresh: signing in to the same address takes A's progress at its first sync.
  Start(deviceB);
  ASSERT_NE(platform::Device::DeviceId(), deviceIdA);
  EXPECT_TRUE(DataManager::GetBloqueoPersonaje(1));
  SignIn();
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: set new values to local", 0)) << server->Log();
  ExpectSame(Saved::Read(), afterA);
  EXPECT_FALSE(DataManager::GetBloqueoPersonaje(1)) << "the locks are checked again after the takeover";

  // B plays further at once; its newer progress is stored.
  saved = log.Count("ProgressManager: Save success");
  PlayLevel(2, 25, 1, false);
  PlayLevel(1, 10, 1, false);
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: Save success", saved));
  const Saved afterB = Saved::Read();
  EXPECT_EQ(afterB.stars, afterA.stars + 2);
  Quit();

  // A's next start offers its older copy and takes B's instead.
  const int takenOver = log.Count("ProgressManager: set new values to local");
  Start(deviceA);
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: set new values to local", takenOver)) << server->Log();
  ExpectSame(Saved::Read(), afterB);
  EXPECT_TRUE(screens.popUps.empty());
}

TEST_F(ProgressSyncTest, AServerKilledInTheMiddleMissesNothingOnceItIsBack) {
  LogCapture log;
  Start(deviceA);
  SignIn();
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: Save success", 0)) << server->Log();

  // The server dies while a level's progress is on its way.
  PlayLevel(3, 30, 2, false);
  ASSERT_TRUE(StepUntil([] { return KVUserProgressManager::Instance()->bSendingInfo; }));
  server->Kill();
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: server error progress data", 0));

  // The game plays on in the forest, quietly; the next change is tried again, and fails again.
  PlayLevel(3, 30, 1, true);
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: server error progress data", 1));
  EXPECT_EQ(engine->activeScene().name(), "Menu");
  EXPECT_TRUE(screens.popUps.empty());
  EXPECT_TRUE(KVUserLoginManager::Instance()->UserIsLoggedIn()) << "failures never sign out";

  // Back, on its data folder and port: the next change converges.
  server = std::make_unique<online_testing::ServerProcess>(serverData.Path(), port);
  ASSERT_EQ(server->Port(), port) << server->Log();
  const int saved = log.Count("ProgressManager: Save success");
  PlayLevel(2, 15, 1, false);
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: Save success", saved)) << server->Log();
  const Saved afterA = Saved::Read();
  EXPECT_EQ(afterA.status[2], 2);
  EXPECT_EQ(afterA.stars, 4);
  Quit();

  // Everything A earned, the offline part included, reaches another device.
  Start(deviceB);
  SignIn();
  ASSERT_TRUE(AwaitSync(log, "ProgressManager: set new values to local", 0)) << server->Log();
  ExpectSame(Saved::Read(), afterA);
}

}  // namespace
