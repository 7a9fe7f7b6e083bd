// SPDX-License-Identifier: GPL-3.0-or-later
// The game's side of the account protocol against a real kelvora-server process: the salt, the
// checksums and the fields must agree with the server, not only with themselves.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "language/LocalizationManager.h"
#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginAPIResponseData.h"
#include "online/KVUserUtils.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProgressRequest.h"
#include "platform/base/Settings.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"

using namespace kelvora;
using kelvora::testing::TempFolder;

namespace {

struct Outcome {
  bool arrived = false;
  bool success = false;
  std::string body;
  std::int32_t code = -1;
  std::string error;
};

class AccountFlowTest : public online_testing::OnlineFixture {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(online_testing::ServerProcess::Binary()))
      GTEST_SKIP() << "kelvora-server is not built in this configuration";
    server = std::make_unique<online_testing::ServerProcess>(serverData.Path());
    ASSERT_NE(server->Port(), 0) << server->Log();
    // The game's shipped settings, pointed at this server's port: the salt is the shipped one.
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    platform::Settings::Set("server.base_url", server->BaseUrl());
    if (const char* dir = std::getenv("KELVORA_DATA_DIR")) savedDataDir = dir;
    UseDevice(deviceA);
    LocalizationManager::SetLanguage("en");
    api = &holder->AddComponent<KVUserLoginAPI>();
  }
  void TearDown() override {
    if (savedDataDir)
      setenv("KELVORA_DATA_DIR", savedDataDir->c_str(), 1);
    else
      unsetenv("KELVORA_DATA_DIR");
    LocalizationManager::SetLanguage("es");
  }

  // Each device keeps its own device id in its own data folder.
  static void UseDevice(const TempFolder& folder) { setenv("KELVORA_DATA_DIR", folder.Path().c_str(), 1); }

  Outcome Run(const std::function<void(ProcessSuccessCallback, ProcessErrorCallback)>& send) {
    Outcome o;
    send(
        [&o](const std::string& body) {
          o.arrived = o.success = true;
          o.body = body;
        },
        [&o](std::int32_t code, const std::string& error) {
          o.arrived = true;
          o.code = code;
          o.error = error;
        });
    EXPECT_TRUE(StepUntil([&] { return o.arrived; })) << server->Log();
    return o;
  }
  KVUserLoginAPIResponseData Reply(const std::function<void(ProcessSuccessCallback, ProcessErrorCallback)>& send) {
    Outcome o = Run(send);
    EXPECT_TRUE(o.success) << o.code << " " << o.error;
    auto reply = KVUserLoginAPIResponseData::FromJson(o.body);
    EXPECT_TRUE(reply) << o.body;
    return reply.value_or(KVUserLoginAPIResponseData{});
  }
  // The code of the mail the last request made the server write (the mail queue runs apart).
  std::string AwaitNewCode(int mailsBefore) {
    std::optional<std::string> code;
    EXPECT_TRUE(StepUntil([&] {
      int mails = 0;
      code = server->NewestCode(&mails);
      return mails > mailsBefore && code;
    }));
    return code.value_or("");
  }
  int Mails() const {
    int mails = 0;
    server->NewestCode(&mails);
    return mails;
  }
  std::string SignIn(const std::string& code) {
    KVUserLoginAPIResponseData reply = Reply([&](auto ok, auto err) { api->kvOtp(kMail, code, ok, err); });
    EXPECT_EQ(reply.result, "ok");
    EXPECT_FALSE(reply.passkey.empty());
    return reply.passkey;
  }
  bool LoginHolds(const std::string& passkey) {
    KVUserLoginAPIResponseData reply = Reply([&](auto ok, auto err) { api->kvLogin(kMail, passkey, ok, err); });
    return reply.result == "ok" &&
           KVUserUtils::DoesServerCSMatch("ok" + KVUserUtils::GetDeviceIdForLogin(), reply.cs);
  }
  protocol::ProgressReply SendProgress(const std::string& passkey, const protocol::ProgressRecord& record, bool setup) {
    protocol::ProgressRequest request{kMail,        passkey, KVUserUtils::GetDeviceIdForLogin(),
                                      KVUserUtils::GetKelvoraAppID(), record.ToJson(),
                                      std::to_string(std::time(nullptr)), setup, ""};
    Outcome o = Run([&](auto ok, auto err) {
      api->StartRoutine(KVWebRequests::C_Post(api->apiURL + "kv-progress.php",
                                              request.ToForm(KVUserUtils::saltForKelvoraLogin()), ok, err, -1));
    });
    EXPECT_TRUE(o.success) << o.code << " " << o.error;
    return protocol::ProgressReply::Parse(o.body).value_or(protocol::ProgressReply{});
  }

  static constexpr const char* kMail = "parent@example.com";
  TempFolder serverData, deviceA, deviceB;
  std::unique_ptr<online_testing::ServerProcess> server;
  std::optional<std::string> savedDataDir;
  KVUserLoginAPI* api = nullptr;
};

TEST_F(AccountFlowTest, RegisterSignInSyncAndUnlinkTwoDevices) {
  // An unknown address has no account yet.
  EXPECT_EQ(Reply([&](auto ok, auto err) { api->kvMail(kMail, ok, err); }).result, "no");

  // Registration mails a code; a wrong code is refused, the right one earns a passkey.
  int mails = Mails();
  ASSERT_EQ(Reply([&](auto ok, auto err) { api->kvReg(kMail, true, ok, err); }).result, "ok");
  std::string code = AwaitNewCode(mails);
  ASSERT_EQ(code.size(), 6u);
  std::string wrong = code;
  wrong[0] = code[0] == '9' ? '0' : static_cast<char>(code[0] + 1);
  KVUserLoginAPIResponseData refused = Reply([&](auto ok, auto err) { api->kvOtp(kMail, wrong, ok, err); });
  EXPECT_EQ(refused.result, "no");
  EXPECT_EQ(refused.passkey, "");
  std::string passkeyA = SignIn(code);
  std::string deviceIdA = KVUserUtils::GetDeviceIdForLogin();

  // The login reply is signed for this device; a wrong passkey is not confirmed.
  EXPECT_TRUE(LoginHolds(passkeyA));
  EXPECT_FALSE(LoginHolds(passkeyA + "x"));

  // The first device's progress is stored as it is.
  protocol::ProgressRecord progress;
  progress.stars = 17;
  progress.age = 5;
  progress.witchStatus = {3, 2, 1, 1, 1, 1};
  progress.witchScore = {120, 40, 0, 0, 0, 0};
  progress.minigame = {true, false, false, false};
  EXPECT_EQ(SendProgress(passkeyA, progress, true).result, "ok");

  // A second device on the same account: the known address mails a code; its first sync gets
  // the account's copy back, signed for that device and no other.
  UseDevice(deviceB);
  std::string deviceIdB = KVUserUtils::GetDeviceIdForLogin();
  ASSERT_NE(deviceIdB, deviceIdA);
  mails = Mails();
  EXPECT_EQ(Reply([&](auto ok, auto err) { api->kvMail(kMail, ok, err); }).result, "ok");
  std::string passkeyB = SignIn(AwaitNewCode(mails));
  protocol::ProgressReply update = SendProgress(passkeyB, protocol::ProgressRecord{}, true);
  ASSERT_EQ(update.result, "update");
  EXPECT_TRUE(KVUserUtils::DoesServerCSMatch(
      protocol::Checksum::UpdateReplyBase(update.progress, update.timestamp, deviceIdB), update.cs));
  EXPECT_FALSE(KVUserUtils::DoesServerCSMatch(
      protocol::Checksum::UpdateReplyBase(update.progress, update.timestamp, deviceIdA), update.cs));
  EXPECT_EQ(protocol::ProgressRecord::ParseLenient(update.progress), progress);

  // Unlinking the first device ends its login; the second stays linked.
  UseDevice(deviceA);
  Outcome unlinked = Run([&](auto ok, auto err) { api->kvUnlink(kMail, passkeyA, ok, err); });
  EXPECT_TRUE(unlinked.success) << unlinked.code << " " << unlinked.error;
  EXPECT_FALSE(LoginHolds(passkeyA));
  UseDevice(deviceB);
  EXPECT_TRUE(LoginHolds(passkeyB));
}

}  // namespace
