// SPDX-License-Identifier: GPL-3.0-or-later
// Every reply the game reads, with each of its fields given a value of another type (and whole
// replies that are no object at all), from a scripted loopback server through the real clients and
// the real HTTP client: nothing throws, the fault is logged once, and the next request still goes
// out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/AnalyticsUploader.h"
#include "ads/InHouseAdDisplayer.h"
#include "ads/ServerAdNetwork.h"
#include "core/DataManager.h"
#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserProgressAPI.h"
#include "online/KVUserProgressManager.h"
#include "online/KVUserUtils.h"
#include "online/TimeManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Preferences.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace kelvora;
using nlohmann::ordered_json;
using platform::LogCapture;

namespace {

// Feeds malformed replies to the login, progress, clock, advert and analytics clients and checks
// that they log the fault and carry on. A table holds a good body per path; the first test swaps
// one field at a time for values of the wrong types, then sends whole bodies of the wrong shape.
// Check scripts the server, has Ask build the objects that send the request, steps frames until
// the log line appears, and proves the HTTP client still works. Forget then removes those objects
// and the saved login, since the cases of a test share one fixture.
constexpr const char* kMail = "parent@example.org";

// Stands in for the login windows, so the login manager can act on replies with no interface
// present.
class SilentScreens : public LoginScreens {
public:
  void ShowLoginUI() override {}
  void HideLoginUI() override {}
  void ChangeToWindowState(bool, LoginUIWindowType) override {}
  void PetitionFailShowPopUp(LoginUIPopUpStrings) override {}
};

enum class Type { Text, Number, List, Object };

// A value of every JSON type but `type`.
std::vector<ordered_json> OtherTypes(Type type) {
  // One sample per JSON kind, so a field of a given Type is left with five wrong values: Text gets
  // 1, null, true, ["ok"] and {"a":1}.
  std::vector<ordered_json> all = {1, "ok", nullptr, true, ordered_json::array({"ok"}), ordered_json{{"a", 1}}};
  std::vector<ordered_json> out;
  for (auto& v : all) {
    if (type == Type::Text && v.is_string()) continue;
    // A JSON boolean does not count as a number here, so `true` stays among the wrong values for
    // Number.
    if (type == Type::Number && v.is_number()) continue;
    if (type == Type::List && v.is_array()) continue;
    if (type == Type::Object && v.is_object()) continue;
    out.push_back(v);
  }
  return out;
}

struct Field {
  std::vector<std::string> at;  ///< key, or key / index / key inside a list
  Type type;
  // nullptr means no line is expected; Check then only asks that nothing throws and that the
  // client goes on.
  const char* line;             ///< the one line that names the fault
};

// One reply the game reads: where it is asked for, a well-formed body, its fields, how the request
// is made, and the line a reply that is no object at all gives (nullptr: the reply is not read).
struct Reply {
  const char* name;
  const char* path;
  ordered_json good;
  std::vector<Field> fields;
  const char* notAnObject;
};

class WrongTypedRepliesTest : public online_testing::OnlineFixture {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    // Both addresses are set after the settings file is loaded, so the clients talk to the
    // loopback server and not to the addresses in the file.
    platform::Settings::Set("server.base_url", server.Url(""));
    platform::Settings::Set("ads.base_url", server.Url(""));
    queue = platform::AnalyticsQueue::Open(":memory:");
    ASSERT_TRUE(queue);
  }
  // The event belongs to the class, so handlers connected during a test would otherwise outlive
  // its objects.
  void TearDown() override { KVUserLoginManager::UserHasManuallyLoggedInEvent.Clear(); }

  // Signs with the game's own routine, so the good body's `cs` matches and the swapped field is
  // the only fault in the reply.
  static std::string Signed(const std::string& base) { return KVUserUtils::GetSHA1FromStringWithSalt(base, true); }

  // Makes the request that reads `reply`'s path, on objects made for this case alone.
  void Ask(const std::string& path) {
    auto& scene = engine.activeScene();
    caseObject = &scene.CreateObject("Case");
    if (path == "/kvuser/kv-login.php") {
      // Mail and passkey are stored before Login() steps its frame, because the start-up check
      // needs a saved link to ask about.
      DataManager::KVLoginUserMail(kMail);
      DataManager::KVLoginPasskey("pk-1");
      Login();  // the start-up check goes on its first frame
      return;
    }
    // Must come before the general "/kvuser/" branch, which this path also matches and which would
    // send no progress request.
    if (path.starts_with("/kvuser/kv-progress")) {
      auto& api = caseObject->AddComponent<KVUserProgressAPI>();
      auto& manager = caseObject->AddComponent<KVUserProgressManager>();
      manager.kvUserProgressAPI = &api;
      manager.SendProgressToServer(manager.progressStatus.GetProgressAsJson(), "1700000000", false);
      return;
    }
    if (path.starts_with("/kvuser/")) {
      KVUserLoginManager& login = Login();
      if (path == "/kvuser/kv-mail.php") login.UserSendMailToCheckForOTP(kMail);
      if (path == "/kvuser/kv-reg.php") login.UserSendMailToRegister(kMail, true);
      if (path == "/kvuser/kv-otp.php") login.UserSendCode(kMail, "123456");
      if (path == "/kvuser/kv-unlink.php") {
        // Stored only after Login() has stepped its frame, so the start-up check does not find a
        // link and the request under test is the unlink.
        DataManager::KVLoginUserMail(kMail);
        DataManager::KVLoginPasskey("pk-1");
        login.UserUnlink();
      }
      return;
    }
    if (path == "/filetime.php") {
      caseObject->AddComponent<TimeManager>();
      return;
    }
    if (path == "/inhouseads/pebblo/inhouseads.php") {
      caseObject->AddComponent<InHouseAdDisplayer>();
      return;
    }
    if (path == "/ads/serve.php") {
      network = MakeServerAdNetwork(server.Url(""));
      banner = network->CreateBanner("unit-1");
      banner->Load(platform::AdRequest{});
      return;
    }
    if (path == "/analytics/batch.php") {
      // An event is queued first so that SendNow has something to send.
      queue->Push("2027-01-04", "ZonaDidactica", R"({"dificultad":"F"})");
      uploader = std::make_unique<AnalyticsUploader>(queue, server.Url(""));
      uploader->SendNow();
    }
  }
  KVUserLoginManager& Login() {
    auto& api = caseObject->AddComponent<KVUserLoginAPI>();
    auto& login = caseObject->AddComponent<KVUserLoginManager>();
    login.loginAPI = &api;
    login.loginUIController = &screens;
    // The API and the screens are assigned before this step, since the component's first frame
    // already uses them.
    engine.Step(0.02f);
    return login;
  }
  void Forget() {
    // The banner goes before the network that created it; the members are declared in the order
    // that gives the same result on destruction.
    banner.reset();
    network.reset();
    uploader.reset();
    if (caseObject) platform::Object::Destroy(caseObject);
    caseObject = nullptr;
    // Gives the destroyed object two frames to leave the scene before the next case builds its
    // own.
    StepFrames(2);
    // A link left here would make the next case's Login() send a start-up check of its own.
    DataManager::KVLoginUserMail("");
    DataManager::KVLoginPasskey("");
  }

  // Serves `body` for `reply`, asks, and checks what came of it.
  void Check(const Reply& reply, const std::string& body, const char* line) {
    SCOPED_TRACE(std::string(reply.name) + " answering " + (body.empty() ? "nothing" : body));
    server.Script(reply.path, 200, body);
    // A path is asked many times in one test, so the wait below is for the count to pass this
    // value, not for it to be above zero.
    const int before = server.Count(reply.path);
    // Opened before the request and new for each case, so the count of one below covers this reply
    // alone.
    LogCapture log;
    Ask(reply.path);
    ASSERT_TRUE(StepUntil([&] { return server.Count(reply.path) > before; })) << "the request never went out";
    if (line) {
      ASSERT_TRUE(StepUntil([&] { return log.Contains(line); })) << "no line saying \"" << line << "\"";
    }
    // Ten more frames leave time for a repeated line to show up before the lines are counted.
    StepFrames(10);
    if (line) {
      EXPECT_EQ(log.Count(line), 1) << "said once";
    }
    EXPECT_FALSE(log.Contains("HttpClient: a reply's handler failed")) << "a reader threw";
    // The client goes on: the next request is sent and answered.
    bool answered = false;
    platform::HttpClient::Shared().Get(server.Url("/hello"), {}, [&](const platform::HttpResult& r) { answered = r.body == "hello"; });
    EXPECT_TRUE(StepUntil([&] { return answered; }, std::chrono::seconds(10)));
    Forget();
  }

  test_support::LoopbackHttpServer server;
  SilentScreens screens;
  platform::Object* caseObject = nullptr;
  std::shared_ptr<platform::AnalyticsQueue> queue;
  std::unique_ptr<platform::AdNetworkBackend> network;
  std::unique_ptr<platform::BannerAd> banner;
  std::unique_ptr<AnalyticsUploader> uploader;
};

// Takes the body by value, so the table's good reply stays intact. For {"ads", "0", "imageURL"}
// the loop walks to ads[0] and stops one step short, and the last key is then overwritten there.
// The last step may also be an index, as in {"ads", "0"}, hence the array branch at the end.
ordered_json Set(ordered_json j, const std::vector<std::string>& at, const ordered_json& value) {
  ordered_json* node = &j;
  for (std::size_t i = 0; i + 1 < at.size(); ++i)
    node = node->is_array() ? &(*node)[std::stoul(at[i])] : &(*node)[at[i]];
  if (node->is_array())
    (*node)[std::stoul(at.back())] = value;
  else
    (*node)[at.back()] = value;
  return j;
}

}  // namespace

TEST_F(WrongTypedRepliesTest, NoReplyOfAnyShapeStopsTheGameOrItsRequests) {
  // The login and progress signatures include this id, so the table must be built with the same
  // one the clients use.
  const std::string device = KVUserUtils::GetDeviceIdForLogin();
  const std::string progress =
      R"({"stars":40,"age":6,"mode":1,"witchStatus":[5,4,3,2,2,1],"witchScore":[10,20,30,40,50,60],"minigame":[true,true,false,true]})";
  const char* dontKnow = "LoginManager: Don't know what to do with";
  const char* notObject = "LoginAPI: reply is not a JSON object";
  const char* checksum = "ProgressManager: Checksum from server not valid";
  // In the progress row `cs` signs progress, timestamp and device id together, so a wrong
  // progress, timestamp or `cs` ends at the same checksum line. The unlink row has nullptr for its
  // lines because its reply is not read.
  const std::vector<Reply> replies = {
      {"login", "/kvuser/kv-login.php", {{"result", "ok"}, {"cs", Signed("ok" + device)}},
       {{{"result"}, Type::Text, "LoginManager: server error checking login 200"},
        {{"cs"}, Type::Text, "LoginManager: the server did not confirm the saved link"}},
       notObject},
      {"mail", "/kvuser/kv-mail.php", {{"result", "ok"}}, {{{"result"}, Type::Text, dontKnow}}, notObject},
      {"reg", "/kvuser/kv-reg.php", {{"result", "ok"}}, {{{"result"}, Type::Text, dontKnow}}, notObject},
      {"otp", "/kvuser/kv-otp.php", {{"result", "ok"}, {"passkey", "pk-2"}},
       {{{"result"}, Type::Text, dontKnow}, {{"passkey"}, Type::Text, "LoginManager: the code reply holds no passkey"}},
       notObject},
      {"unlink", "/kvuser/kv-unlink.php", {{"result", "ok"}}, {{{"result"}, Type::Text, nullptr}}, nullptr},
      {"progress", "/kvuser/kv-progress.php",
       {{"result", "update"}, {"progress", progress}, {"timestamp", "1700000500"},
        {"cs", Signed(progress + "1700000500" + device)}},
       {{{"result"}, Type::Text, "ProgressManager: Dont now what to do with result"},
        {{"progress"}, Type::Text, checksum},
        {{"timestamp"}, Type::Text, checksum},
        {{"cs"}, Type::Text, checksum}},
       "ProgressManager: Server Error"},
      {"ad list", "/inhouseads/pebblo/inhouseads.php",
       {{"percentageToDisplay", 0.5},
        {"ads", ordered_json::array({{{"imageURL", "/inhouseads/pebblo/pictures/a.png"}, {"clickedLinkURL", "https://example.org/a"}}})}},
       {{{"percentageToDisplay"}, Type::Number, "InHouseAdDisplayer: Error parsing json"},
        {{"ads"}, Type::List, "InHouseAdDisplayer: Error parsing json"},
        {{"ads", "0"}, Type::Object, "InHouseAdDisplayer: Error parsing json"},
        {{"ads", "0", "imageURL"}, Type::Text, "InHouseAdDisplayer: Error parsing json"},
        {{"ads", "0", "clickedLinkURL"}, Type::Text, "InHouseAdDisplayer: Error parsing json"}},
       "InHouseAdDisplayer: Error parsing json"},
      {"ad serve", "/ads/serve.php", {{"result", "ok"}, {"format", "banner"}, {"image", "/ads/pictures/a.png"}},
       {{{"image"}, Type::Text, "AdNetwork: no banner (the ad server's reply names no picture)"}},
       "AdNetwork: no banner (the ad server's reply names no picture)"},
      {"analytics", "/analytics/batch.php", {{"result", "ok"}},
       {{{"result"}, Type::Text, "Analytics: events kept for later (unexpected reply)"}},
       "Analytics: events kept for later (unexpected reply)"},
  };
  // 18 fields with 5 wrong values each, plus 9 replies with 6 whole bodies each, make 144 calls of
  // Check.
  for (const Reply& reply : replies) {
    for (const Field& field : reply.fields)
      for (const ordered_json& wrong : OtherTypes(field.type))
        Check(reply, Set(reply.good, field.at, wrong).dump(), field.line);
    // The first four are valid JSON but no object; the empty body and the HTML page, such as a
    // Wi-Fi login page sends, are not JSON at all.
    for (const char* body : {"null", R"(["ok"])", "1", R"("ok")", "", "<!DOCTYPE html><html>Hotel Wi-Fi</html>"}) {
      // An empty list reply leaves the list as it was, unsaid.
      const bool unsaid = !*body && std::string(reply.path) == "/inhouseads/pebblo/inhouseads.php";
      Check(reply, body, unsaid ? nullptr : reply.notAnObject);
    }
  }
}

TEST_F(WrongTypedRepliesTest, TheServerTimeIsADecimalOrTheDeviceTimeStays) {
  // The good body and the fields stay empty because Check reads only the name and the path.
  const Reply time{"file time", "/filetime.php", {}, {}, "TimeManager: the server time is not a number"};
  // Besides wrong JSON kinds, this covers near misses: the right digits in quotes, an exponent
  // form and a negative number are refused as well.
  for (const char* body : {"null", "[133000000000000000]", R"({"time":133000000000000000})", R"("133000000000000000")",
                           "1.33e17", "-5", "", "<html>Hotel Wi-Fi</html>"})
    Check(time, body, time.notAnObject);
}
