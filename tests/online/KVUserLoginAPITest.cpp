// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginAPI.h"

#include <gtest/gtest.h>

#include "language/LocalizationManager.h"
#include "online/KVUserLoginAPIResponseData.h"
#include "online/KVUserUtils.h"
#include "online/protocol/Form.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/services/Device.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/online/OnlineFixture.h"

using namespace kelvora;
using platform::Hash;
using platform::Settings;

namespace {

// Sends the account requests over HTTP to a loopback server that echoes the body, so that a test
// can decode the form that left the client. The fixture writes address, salt and app id to the
// settings before it creates the component, and Sent steps frames until one of the two callbacks
// has run. Expected checksums come from Signed and Device, which add the salt below on their own.
// The tests after the fixture's cover the digest helpers, the settings file and the parsing of
// JSON replies without any request.
constexpr const char* kSalt = "Qz7pW2x";

// The oracle, written out here rather than taken from the code under test.
std::string Signed(const std::string& base) { return Hash::Sha1Hex(base + kSalt); }
// The device goes out as the SHA-1 digest of its id, 40 lower-case hex digits, not as the raw id.
std::string Device() { return Hash::Sha1Hex(platform::Device::DeviceId()); }

class KVUserLoginAPITest : public online_testing::OnlineFixture {
protected:
  // The address has to be in the settings before AddComponent: the component builds its URLs when
  // it is constructed and keeps them in its fields.
  KVUserLoginAPITest() {
    Settings::Set("server.base_url", server.Url("/"));
    Settings::Set("account.checksum_salt", kSalt);
    Settings::Set("account.app_id", 2);
    LocalizationManager::SetLanguage("es");
    api = &holder->AddComponent<KVUserLoginAPI>();
  }
  // The language is global and a test may leave it on "fr", so it goes back to "es" for whatever
  // runs next.
  ~KVUserLoginAPITest() override { LocalizationManager::SetLanguage("es"); }

  // Sends one request to the echoing server and returns the form it carried.
  protocol::Form Sent(const std::function<void(ProcessSuccessCallback, ProcessErrorCallback)>& send) {
    // An optional keeps "no answer yet" apart from "answered with an empty body"; the wait below
    // ends on either callback.
    std::optional<std::string> body;
    send([&](const std::string& b) { body = b; }, [&](std::int32_t code, const std::string& text) {
      ADD_FAILURE() << code << " " << text;
      // Gives the wait its value on failure too, so a refused request ends the test early rather
      // than at the time limit.
      body = "";
    });
    EXPECT_TRUE(StepUntil([&] { return body.has_value(); }));
    auto form = protocol::Form::Decode(body.value_or(""));
    EXPECT_TRUE(form.has_value());
    return form.value_or(protocol::Form{});
  }
  // Keeps the order of the form, so comparing the vectors also catches fields that are all present
  // but swapped.
  static std::vector<std::string> Names(const protocol::Form& form) {
    std::vector<std::string> names;
    for (const auto& [name, value] : form.Fields()) names.push_back(name);
    return names;
  }

  test_support::LoopbackHttpServer server;
  KVUserLoginAPI* api = nullptr;
};

TEST_F(KVUserLoginAPITest, EveryRequestCarriesItsFieldsInOrderAndSignsItsBase) {
  // The accent, the capitals and the trailing space make any trimming, lower-casing or lossy
  // encoding show up, in the field and in the checksum alike.
  const std::string mail = "Mamá@Example.com ";  // sent exactly as given
  const std::string device = Device();
  struct Case {
    const char* name;
    std::function<void(ProcessSuccessCallback, ProcessErrorCallback)> send;
    const char* path;
    std::vector<std::string> fields;
    // The text that is signed: field values joined with no separator, before the salt goes on the
    // end. For "otp" that is mail, 012345, the device digest and 2; cs, lang and model stay out of
    // it.
    std::string base;
  };
  const std::vector<Case> cases = {
      {"mail", [&](auto ok, auto err) { api->kvMail(mail, ok, err); }, "/kvuser/kv-mail.php",
       {"mail", "cs", "lang"}, mail},
      {"reg true", [&](auto ok, auto err) { api->kvReg(mail, true, ok, err); }, "/kvuser/kv-reg.php",
       {"mail", "accepts_privacy", "cs", "lang"}, mail + "true"},
      {"reg false", [&](auto ok, auto err) { api->kvReg(mail, false, ok, err); }, "/kvuser/kv-reg.php",
       {"mail", "accepts_privacy", "cs", "lang"}, mail + "false"},
      {"otp", [&](auto ok, auto err) { api->kvOtp(mail, "012345", ok, err); }, "/kvuser/kv-otp.php",
       {"mail", "otp", "device", "model", "app", "cs"}, mail + "012345" + device + "2"},
      {"login", [&](auto ok, auto err) { api->kvLogin(mail, "pk-1", ok, err); }, "/kvuser/kv-login.php",
       {"mail", "passkey", "device", "app", "cs"}, mail + "pk-1" + device + "2"},
      {"unlink", [&](auto ok, auto err) { api->kvUnlink(mail, "pk-1", ok, err); }, "/kvuser/kv-unlink.php",
       {"mail", "passkey", "device", "app", "cs"}, mail + "pk-1" + device + "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    protocol::Form form = Sent(c.send);
    // The server keeps the requests of earlier cases, so only the last one belongs to this case.
    EXPECT_EQ(server.Requests().back().path, c.path);
    EXPECT_EQ(Names(form), c.fields);
    EXPECT_EQ(form.Get("mail"), mail);
    EXPECT_EQ(form.Get("cs"), Signed(c.base));
    // Mail and reg carry lang, the other three carry device and app. The guards let one loop serve
    // both groups, since the comparison of names has already settled which fields must be there.
    if (form.Find("lang")) {
      EXPECT_EQ(form.Get("lang"), "es");
    }
    if (form.Find("device")) {
      EXPECT_EQ(form.Get("device"), device);
      EXPECT_EQ(form.Get("app"), "2");
    }
  }
}

// Sends one address in two languages and expects equal checksums; for the model, the expected
// digest is built from a base that leaves it out.
TEST_F(KVUserLoginAPITest, LanguageAndModelTravelOutsideTheChecksum) {
  protocol::Form spanish = Sent([&](auto ok, auto err) { api->kvMail("a@b.es", ok, err); });
  LocalizationManager::SetLanguage("fr");
  protocol::Form french = Sent([&](auto ok, auto err) { api->kvMail("a@b.es", ok, err); });
  EXPECT_EQ(french.Get("lang"), "fr");
  EXPECT_EQ(french.Get("cs"), spanish.Get("cs"));

  protocol::Form otp = Sent([&](auto ok, auto err) { api->kvOtp("a@b.es", "111111", ok, err); });
  EXPECT_EQ(otp.Get("model"), platform::Device::Model());
  EXPECT_FALSE(otp.Get("model").empty());
  EXPECT_EQ(otp.Get("cs"), Signed("a@b.es111111" + Device() + "2"));
}

TEST_F(KVUserLoginAPITest, AnAppIdOfZeroIsLoggedAndStillSent) {
  // Set after the component exists and still obeyed, because the app id is read for each request,
  // unlike the URLs.
  Settings::Set("account.app_id", 0);
  platform::LogCapture log;
  Sent([&](auto ok, auto err) { api->kvMail("a@b.es", ok, err); });
  Sent([&](auto ok, auto err) { api->kvReg("a@b.es", true, ok, err); });
  // Checked before the next three sends, as the capture keeps collecting: mail and reg have no app
  // field and so must not log the error.
  EXPECT_FALSE(log.Contains("KelvoraAppID is set to 0. Change it!"));
  protocol::Form otp = Sent([&](auto ok, auto err) { api->kvOtp("a@b.es", "111111", ok, err); });
  protocol::Form login = Sent([&](auto ok, auto err) { api->kvLogin("a@b.es", "pk", ok, err); });
  protocol::Form unlink = Sent([&](auto ok, auto err) { api->kvUnlink("a@b.es", "pk", ok, err); });
  // One line each for otp, login and unlink.
  EXPECT_EQ(log.Count("KelvoraAppID is set to 0. Change it!"), 3);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "KelvoraAppID is set to 0"));
  for (const auto* form : {&otp, &login, &unlink}) EXPECT_EQ(form->Get("app"), "0");
  EXPECT_EQ(login.Get("cs"), Signed("a@b.espk" + Device() + "0"));
}

TEST_F(KVUserLoginAPITest, AddressesFollowTheServerSetting) {
  Settings::Set("server.base_url", "https://accounts.example.org/");
  // A new object is needed, since the fixture's component already took its URLs from the loopback
  // address.
  KVUserLoginAPI fresh;
  EXPECT_EQ(fresh.apiURL, "https://accounts.example.org/kvuser/");
  EXPECT_EQ(fresh.kvMailURL, "https://accounts.example.org/kvuser/kv-mail.php");
  EXPECT_EQ(fresh.kvRegURL, "https://accounts.example.org/kvuser/kv-reg.php");
  EXPECT_EQ(fresh.kvOtpURL, "https://accounts.example.org/kvuser/kv-otp.php");
  EXPECT_EQ(fresh.kvLoginURL, "https://accounts.example.org/kvuser/kv-login.php");
  EXPECT_EQ(fresh.kvUnlinkURL, "https://accounts.example.org/kvuser/kv-unlink.php");
}

TEST_F(KVUserLoginAPITest, ARequestOnASwitchedOffObjectFailsAtOnce) {
  holder->SetActive(false);
  platform::LogCapture log;
  // Starts at -1 because the failure itself reports 0; otherwise a callback that never ran would
  // look the same.
  int code = -1;
  api->kvMail("a@b.es", [](const std::string&) { ADD_FAILURE(); }, [&](std::int32_t c, const std::string&) { code = c; });
  EXPECT_EQ(code, 0);
  // The error came inside the call; these frames show that no request was queued to leave later.
  StepFrames(3);
  EXPECT_TRUE(server.Requests().empty());
}

TEST(KVUserUtils, DeviceIdHexAndServerChecksums) {
  Settings::SetInstance(std::make_unique<platform::SettingsStore>([](const std::string&) { return std::nullopt; }));
  Settings::Set("account.checksum_salt", kSalt);

  std::string device = KVUserUtils::GetDeviceIdForLogin();
  EXPECT_EQ(device, Device());
  // The second call must give the same id, or a reply signed for this device would stop matching.
  EXPECT_EQ(device, KVUserUtils::GetDeviceIdForLogin());
  EXPECT_EQ(device.size(), 40u);
  EXPECT_EQ(device.find_first_not_of("0123456789abcdef"), std::string::npos);

  // The length is given because the last byte is zero; built from the pointer alone, the string
  // would stop before it.
  EXPECT_EQ(KVUserUtils::HexStringFromBytes(std::string("\xab\x01\xff\x00", 4)), "ab01ff00");
  // The well-known SHA-1 of "abc" ties the result to a constant, whereas Signed goes through the
  // same Hash class as the rest.
  EXPECT_EQ(KVUserUtils::GetSHA1FromStringWithSalt("abc", false), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(KVUserUtils::GetSHA1FromStringWithSalt("abc", true), Signed("abc"));

  std::string good = Signed("ok" + device);
  std::string upper = good;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(KVUserUtils::DoesServerCSMatch("ok" + device, good));
  // The comparison is case-sensitive: the same digest in capitals is refused.
  EXPECT_FALSE(KVUserUtils::DoesServerCSMatch("ok" + device, upper));
  EXPECT_FALSE(KVUserUtils::DoesServerCSMatch("ok" + std::string(40, '0'), good));
  EXPECT_FALSE(KVUserUtils::DoesServerCSMatch("ok" + device, ""));
  Settings::Set("account.checksum_salt", "Other12");  // a server with another salt is not believed
  // The salt is read at each check, so a digest that matched a moment ago fails as soon as the
  // setting changes.
  EXPECT_FALSE(KVUserUtils::DoesServerCSMatch("ok" + device, good));

  // Settings are global, so the store made for this test is dropped before another test reads
  // them.
  Settings::SetInstance(nullptr);
  EXPECT_EQ(KVUserUtils::kelvoraAppID(), 2);
}

TEST(KVUserUtils, ShippedSettingsAgreeWithTheServerDefaults) {
  // The local server runs on its defaults; the game's settings file must carry the same values.
  Settings::SetInstance(std::make_unique<platform::SettingsStore>([](const std::string&) { return std::nullopt; }));
  ASSERT_TRUE(Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
  // With different salts the two sides would get different digests from the same base, and neither
  // could confirm the other.
  EXPECT_EQ(KVUserUtils::saltForKelvoraLogin(), protocol::defaults::kSalt);
  EXPECT_EQ(KVUserUtils::kelvoraAppID(), protocol::defaults::kAppId);
  Settings::SetInstance(nullptr);
}

TEST(KVUserLoginAPIResponseData, ReadsTheThreeTextFields) {
  // The unknown member "extra" is ignored, whatever its type.
  auto full = KVUserLoginAPIResponseData::FromJson(R"({"result":"ok","passkey":"pk","cs":"c1","extra":[1]})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->result, "ok");
  EXPECT_EQ(full->passkey, "pk");
  EXPECT_EQ(full->cs, "c1");

  // Absent fields read as empty text and do not make the parse fail.
  auto bare = KVUserLoginAPIResponseData::FromJson(R"({"result":"ok"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->passkey, "");
  EXPECT_EQ(bare->cs, "");

  // The result keeps its case, so a caller that compares with "ok" does not take "OK" for a yes.
  auto upper = KVUserLoginAPIResponseData::FromJson(R"({"result":"OK"})");
  ASSERT_TRUE(upper);
  EXPECT_NE(upper->result, "ok");

  // A number or null where text belongs also reads as empty, which callers see as neither "ok" nor
  // "no".
  auto numeric = KVUserLoginAPIResponseData::FromJson(R"({"result":1,"passkey":null})");
  ASSERT_TRUE(numeric);
  EXPECT_EQ(numeric->result, "");
  EXPECT_EQ(numeric->passkey, "");

  platform::LogCapture log;
  // Nothing, a bare word, a cut object, a list, a JSON string and a web page: each must be refused
  // and log one line, hence the 6 below.
  for (const char* bad : {"", "ok", "{\"result\":\"ok\"", "[\"ok\"]", "\"ok\"", "<html>502</html>"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(KVUserLoginAPIResponseData::FromJson(bad));
  }
  EXPECT_EQ(log.Count("LoginAPI: reply is not a JSON object"), 6);
}

}  // namespace
