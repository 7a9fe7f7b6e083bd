// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in manager against scripted server replies: what the saved link becomes at start-up and
// which window or pop-up each reply of the sign-in flow leads to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/services/Preferences.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace kelvora;

namespace {

/// Records what the manager asks of the screens, as "window CODE" or "popup OTP_NOT_VALID".
class RecordingScreens : public LoginScreens {
public:
  void ShowLoginUI() override { calls.push_back("show"); }
  void HideLoginUI() override { calls.push_back("hide"); }
  // The delay flag becomes part of the text: true gives "window CODE", false "window now CODE". An
  // expected string without "now" therefore checks the flag as well.
  void ChangeToWindowState(bool forceDelay, LoginUIWindowType type) override {
    calls.push_back(std::string(forceDelay ? "window " : "window now ") + std::string(Name(type)));
  }
  void PetitionFailShowPopUp(LoginUIPopUpStrings popUp) override {
    calls.push_back("popup " + std::string(Name(popUp)));
  }
  // In the order of the calls. Tests also wait on this list, since a new entry is the sign that a
  // reply has been handled.
  std::vector<std::string> calls;
};

constexpr const char* kMail = "parent@example.org";

// Each test scripts a reply per path, brings the manager up and steps frames until the screens or
// a flag of the manager show that the reply has arrived.
class KVUserLoginManagerTest : public online_testing::OnlineFixture {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    // Comes after Load, so that the loopback address wins over the one in the file; the salt stays
    // the shipped one, which RightCs needs.
    platform::Settings::Set("server.base_url", server.Url(""));
    logListener = platform::Log::AddListener([this](const platform::LogLine& line) { log.push_back(line.text); });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture and must be gone before the fixture is.
    platform::Log::RemoveListener(logListener);
    // The events are static and their subscribers count into local variables of a test. Left in
    // place, they would be called by a later test after those locals are gone.
    KVUserLoginManager::UserHasManuallyLoggedInEvent.Clear();
    KVUserLoginManager::UserHasManuallyLoggedOutEvent.Clear();
  }

  /// The manager and its request component on the fixture's object; its first frame runs the
  /// start-up check.
  KVUserLoginManager& Bring() {
    auto& api = holder->AddComponent<KVUserLoginAPI>();
    auto& manager = holder->AddComponent<KVUserLoginManager>();
    // Wired by hand before the step below, because the check in that first frame already sends
    // through loginAPI.
    manager.loginAPI = &api;
    manager.loginUIController = &screens;
    engine.Step(0.02f);
    return manager;
  }
  // Mail and passkey together make a saved link; a mail alone does not start a check.
  void SaveLink(const std::string& passkey = "pk-1") {
    DataManager::KVLoginUserMail(kMail);
    DataManager::KVLoginPasskey(passkey);
  }
  // Searches every line since SetUp, so after a table of cases it tells that some case logged the
  // text, not which one.
  bool Logged(const std::string& text) const {
    for (const auto& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::size_t RequestsTo(const std::string& path) {
    std::size_t n = 0;
    // The comparison counts as 0 or 1, so the sum is the number of requests with exactly this
    // path.
    for (const auto& r : server.Requests()) n += r.path == path;
    return n;
  }
  // The raw string ends inside the open quote of cs, and the last piece closes it: "c1" gives
  // {"result":"ok","cs":"c1"}.
  static std::string SignedLoginReply(const std::string& cs) { return R"({"result":"ok","cs":")" + cs + "\"}"; }
  // What a server with the same salt would sign for this device: "ok" followed by the device
  // digest. The salt comes from the settings, so call it only after SetUp.
  static std::string RightCs() { return KVUserUtils::GetSHA1FromStringWithSalt("ok" + KVUserUtils::GetDeviceIdForLogin(), true); }

  test_support::LoopbackHttpServer server;
  RecordingScreens screens;
  std::vector<std::string> log;
  int logListener = 0;
};

// The link is cleared only by an answer in the server's own form: "no", or "ok" without a checksum
// that fits this device. Anything else counts as no connection and must not sign the user out.
TEST_F(KVUserLoginManagerTest, StartUpCheckKeepsOrClearsTheSavedLink) {
  struct Case {
    const char* name;
    unsigned status;  // 0: no server at all
    std::string body;
    bool kept;
  };
  std::string right = RightCs();
  std::string upper = right;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<Case> cases = {
      {"ok, signed for this device", 200, SignedLoginReply(right), true},
      {"ok, signed for another device", 200,
       SignedLoginReply(KVUserUtils::GetSHA1FromStringWithSalt("ok" + std::string(40, 'a'), true)), false},
      {"ok, digest in upper case", 200, SignedLoginReply(upper), false},
      {"ok, no checksum", 200, R"({"result":"ok"})", false},
      {"no", 200, R"({"result":"no"})", false},
      // Not the server's answer (a Wi-Fi sign-in page, a cut reply): no connection, link kept.
      {"a Wi-Fi sign-in page", 200, "<!DOCTYPE html><html><body>Welcome to Hotel Wi-Fi</body></html>", true},
      {"empty body", 200, "", true},
      {"result of another type", 200, R"({"result":1})", true},
      {"null", 200, "null", true},
      {"a list", 200, R"(["no"])", true},
      {"another result", 200, R"({"result":"NO"})", true},
      {"server error", 500, "", true},
      {"no server", 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved again in each round, as the cases that clear the link leave nothing for the next one.
    SaveLink();
    // The address changes before Bring, because the request component fixes its URLs when it is
    // created.
    if (c.status == 0) platform::Settings::Set("server.base_url", "http://127.0.0.1:" + std::to_string(test_support::ClosedPort()));
    else server.Script("/kvuser/kv-login.php", c.status, c.body);

    auto& manager = Bring();
    EXPECT_FALSE(manager.UserIsLoggedIn()) << "signed in before the check answered";
    ASSERT_TRUE(StepUntil([&] { return manager.bFinishedLoginCheck; }));
    // A kept link counts as signed in even if the server was never reached, so a device without a
    // network stays signed in.
    EXPECT_EQ(manager.UserIsLoggedIn(), c.kept);
    EXPECT_EQ(DataManager::KVLoginUserMail(), c.kept ? kMail : "");
    EXPECT_EQ(DataManager::KVLoginPasskey(), c.kept ? "pk-1" : "");
    EXPECT_TRUE(screens.calls.empty()) << "the start-up check shows nothing";

    platform::Object::Destroy(&manager);
    // The step lets the destruction take effect before the next round adds a manager, as only one
    // can be the instance.
    engine.Step(0.02f);
    platform::Settings::Set("server.base_url", server.Url(""));
  }
  EXPECT_TRUE(Logged("LoginManager: Login success"));
  // Status 200 with an unusable body is logged as an error as well; the number alone does not mean
  // success.
  EXPECT_TRUE(Logged("LoginManager: server error checking login 200 the reply is not the server's answer"));
  EXPECT_TRUE(Logged("LoginManager: server error checking login 500"));
}

TEST_F(KVUserLoginManagerTest, ASavedMailWithoutPasskeyIsOnlyAPrefilledAddress) {
  DataManager::KVLoginUserMail(kMail);
  auto& manager = Bring();
  // Gives a request that should not exist ten frames to reach the server before the list is
  // checked.
  StepFrames(10);
  EXPECT_TRUE(manager.bFinishedLoginCheck);
  EXPECT_FALSE(manager.UserIsLoggedIn());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(DataManager::KVLoginUserMail(), kMail);
}

TEST_F(KVUserLoginManagerTest, EachReplyOfTheFlowLeadsToItsWindowOrPopUp) {
  struct Case {
    const char* request;  // mail, reg, code
    unsigned status;
    std::string body;
    std::string screens;
  };
  // Three failures are kept apart. A body that is not a JSON object gives ERROR_SENDING_MAIL for
  // mail and SERVER_ERROR for reg and code; an HTTP error or an unknown result gives
  // CONNECT_SERVER_FAIL; a plain "no" depends on the request, and only for a code does it mean
  // OTP_NOT_VALID.
  const std::vector<Case> cases = {
      {"mail", 200, R"({"result":"ok"})", "window CODE"},
      {"mail", 200, R"({"result":"no"})", "window REGISTER"},
      {"mail", 200, R"({"result":"OK"})", "popup CONNECT_SERVER_FAIL"},
      {"mail", 200, R"({"other":1})", "popup CONNECT_SERVER_FAIL"},
      {"mail", 200, "not json", "popup ERROR_SENDING_MAIL"},
      {"mail", 503, "", "popup CONNECT_SERVER_FAIL"},
      {"reg", 200, R"({"result":"ok"})", "window CODE"},
      {"reg", 200, R"({"result":"no"})", "popup CONNECT_SERVER_FAIL"},
      {"reg", 200, "[1,2]", "popup SERVER_ERROR"},
      {"reg", 404, "", "popup CONNECT_SERVER_FAIL"},
      {"code", 200, R"({"result":"ok","passkey":"pk-new"})", "window CONGRATULATIONS"},
      {"code", 200, R"({"result":"no"})", "popup OTP_NOT_VALID"},
      {"code", 200, R"({"result":"later"})", "popup CONNECT_SERVER_FAIL"},
      {"code", 200, "", "popup SERVER_ERROR"},
      {"code", 500, "", "popup CONNECT_SERVER_FAIL"},
      // Refused for its checksum (another salt): a server error, not a wrong address or code.
      {"mail", 200, R"({"result":"no","reason":"checksum"})", "popup SERVER_ERROR"},
      {"reg", 200, R"({"result":"no","reason":"checksum"})", "popup SERVER_ERROR"},
      {"code", 200, R"({"result":"no","reason":"checksum"})", "popup SERVER_ERROR"},
  };
  // One manager serves all the rows, so what a row leaves behind is still there for the next.
  auto& manager = Bring();
  int logins = 0;
  KVUserLoginManager::UserHasManuallyLoggedInEvent.Subscribe([&] { ++logins; });
  DataManager::KVLoginUserMail(kMail);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " " + c.body);
    std::string req = c.request;
    server.Script(req == "mail" ? "/kvuser/kv-mail.php" : req == "reg" ? "/kvuser/kv-reg.php" : "/kvuser/kv-otp.php",
                  c.status, c.body);
    // Emptied before sending, or the wait below would end on the previous row's entry.
    screens.calls.clear();
    if (req == "mail") manager.UserSendMailToCheckForOTP(kMail);
    else if (req == "reg") manager.UserSendMailToRegister(kMail, true);
    else manager.UserSendCode(kMail, "123456");
    ASSERT_TRUE(StepUntil([&] { return !screens.calls.empty(); }));
    // A few more frames let a second window or pop-up appear, which the exact comparison below
    // would then reject.
    StepFrames(3);
    EXPECT_EQ(screens.calls, std::vector<std::string>{c.screens});
    // The word "checksum" occurs only in the bodies refused for that reason, so searching for it
    // gives the expected flag.
    EXPECT_EQ(KVUserLoginManager::checksumRefused, c.body.find("checksum") != std::string::npos);
    if (req == "mail" && c.body == R"({"result":"ok"})") {
      EXPECT_TRUE(manager.bIsAlreadyRegistered);
    }
    // The whole body is compared on purpose: a "no" with a checksum reason says nothing about
    // whether the address has an account.
    if (req == "mail" && c.body == R"({"result":"no"})") {
      EXPECT_FALSE(manager.bIsAlreadyRegistered);
    }
  }
  // The rows after the accepted code all fail, and none of them may replace the passkey or count
  // as another login.
  EXPECT_EQ(DataManager::KVLoginPasskey(), "pk-new");
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(manager.UserIsLoggedIn());
  EXPECT_TRUE(Logged("LoginManager: the server refused the checksum"));
}

TEST_F(KVUserLoginManagerTest, WithNoServerSetNothingIsSentAndTheScreensSaySoAtOnce) {
  platform::Settings::Set("server.base_url", "");
  SaveLink();
  auto& manager = Bring();
  EXPECT_TRUE(manager.bFinishedLoginCheck) << "no check to wait for";
  EXPECT_EQ(DataManager::KVLoginPasskey(), "pk-1") << "the saved link is kept for a server set later";
  manager.UserSendMailToCheckForOTP(kMail);
  manager.UserSendMailToRegister(kMail, true);
  manager.UserSendCode(kMail, "123456");
  EXPECT_EQ(screens.calls, std::vector<std::string>(3, "popup SIGN_IN_NOT_SET_UP")) << "no frame waited";
  // The pop-ups came from within the calls; these frames would bring out a request sent behind
  // them.
  StepFrames(10);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(Logged("sign-in is not set up on this device"));
}

TEST_F(KVUserLoginManagerTest, ResendAsksAgainTheWayTheAddressWasFirstAnswered) {
  auto& manager = Bring();
  DataManager::KVLoginUserMail(kMail);
  server.Script("/kvuser/kv-mail.php", 200, R"({"result":"no"})");
  server.Script("/kvuser/kv-reg.php", 200, R"({"result":"ok"})");
  manager.UserSendMailToCheckForOTP(kMail);
  // The list is not cleared in this test, so its size counts the replies handled so far.
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 1; }));
  manager.UserSendMailToRegister(kMail, true);
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 2; }));
  manager.ResendMailForAnotherCode();
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 3; }));
  // The first registration plus the resend: an address answered with "no" is asked for again
  // through kv-reg.
  EXPECT_EQ(RequestsTo("/kvuser/kv-reg.php"), 2u);
  // The resend has to repeat the consent given with the first registration.
  EXPECT_NE(server.Last().body.find("accepts_privacy=true"), std::string::npos) << server.Last().body;

  // The same address now counts as known, so the next resend has to change over to kv-mail.
  server.Script("/kvuser/kv-mail.php", 200, R"({"result":"ok"})");
  manager.UserSendMailToCheckForOTP(kMail);
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 4; }));
  manager.ResendMailForAnotherCode();
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 5; }));
  // Two address checks and one resend make 3, while kv-reg stays at 2.
  EXPECT_EQ(RequestsTo("/kvuser/kv-mail.php"), 3u);
  EXPECT_EQ(RequestsTo("/kvuser/kv-reg.php"), 2u);
  EXPECT_EQ(screens.calls.back(), "window CODE");
}

TEST_F(KVUserLoginManagerTest, ACodeAcceptedWithAnEmptyPasskeyLeavesTheDeviceSignedOut) {
  auto& manager = Bring();
  DataManager::KVLoginUserMail(kMail);
  // The reply has no passkey field, which reads as empty: being signed in hangs on the stored
  // passkey, not on the accepted code.
  server.Script("/kvuser/kv-otp.php", 200, R"({"result":"ok"})");
  manager.UserSendCode(kMail, "123456");
  ASSERT_TRUE(StepUntil([&] { return !screens.calls.empty(); }));
  EXPECT_EQ(screens.calls.back(), "window CONGRATULATIONS");
  EXPECT_FALSE(manager.UserIsLoggedIn());
}

TEST_F(KVUserLoginManagerTest, UnlinkSignsOutAtOnceEvenWithoutNetwork) {
  SaveLink();
  // Scripted before Bring, whose first frame already sends the login check.
  server.Script("/kvuser/kv-login.php", 200, SignedLoginReply(RightCs()));
  auto& manager = Bring();
  ASSERT_TRUE(StepUntil([&] { return manager.UserIsLoggedIn(); }));
  int logouts = 0;
  KVUserLoginManager::UserHasManuallyLoggedOutEvent.Subscribe([&] { ++logouts; });
  // Changed only after the sign-in has gone through, so that the unlink alone meets a closed port.
  manager.loginAPI->kvUnlinkURL = "http://127.0.0.1:" + std::to_string(test_support::ClosedPort()) + "/kvuser/kv-unlink.php";

  manager.UserUnlink();
  // No frame has run since the call, so the link is gone before the network can answer or fail.
  EXPECT_FALSE(manager.UserIsLoggedIn());
  EXPECT_EQ(DataManager::KVLoginUserMail(), "");
  EXPECT_EQ(DataManager::KVLoginPasskey(), "");
  EXPECT_EQ(logouts, 1);
  ASSERT_TRUE(StepUntil([&] { return screens.calls.size() == 2; }));
  // The order matters: the address window opens with the sign-out, and the failure follows once
  // the connection is refused.
  EXPECT_EQ(screens.calls, (std::vector<std::string>{"window MAIL", "popup CONNECT_SERVER_FAIL"}));
}

TEST_F(KVUserLoginManagerTest, OnlyOneManagerLivesAndTheScreensOpenThroughIt) {
  // Holds only if managers from earlier tests gave up the static instance when they were
  // destroyed.
  EXPECT_FALSE(KVUserLoginManager::IsThereAnInstance());
  KVUserLoginManager::OpenLoginUI();  // nothing to open, only the warning
  EXPECT_TRUE(Logged("LoginManager instance is null"));

  auto& manager = Bring();
  // This one gets neither a request component nor screens, and it must not take the place of the
  // first.
  auto& second = engine.activeScene().CreateObject("Otra").AddComponent<KVUserLoginManager>();
  engine.Step(0.02f);
  EXPECT_EQ(KVUserLoginManager::Instance(), &manager);
  (void)second;
  KVUserLoginManager::OpenLoginUI();
  KVUserLoginManager::CloseLoginUI();
  // Exactly two entries: the call made before any manager existed recorded nothing, and these two
  // reached the first manager's screens.
  EXPECT_EQ(screens.calls, (std::vector<std::string>{"show", "hide"}));
}

}  // namespace
