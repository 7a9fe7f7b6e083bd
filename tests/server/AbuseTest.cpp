// SPDX-License-Identifier: GPL-3.0-or-later
// What a hostile or broken client can send, and that the server keeps answering everyone else.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/RegisterRequest.h"
#include "platform/base/Log.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

// Sends forged, guessed, malformed, oversized and slow requests to a running server and checks the
// status, the answer and what is stored afterwards. Each test gets its own server and folder from
// this fixture, with short timeouts and a small body limit. Requests are mostly built as structs,
// signed by ToForm with the server's salt and posted through Result, which reduces the reply to
// its result word. Replace and Without alter a form after signing and leave its checksum as it
// was.
class Abuse : public ::testing::Test {
protected:
  TempFolder dir;
  // Members are initialized in declaration order, and each of these needs the ones before it:
  // Settings() reads dir, the client needs the port, and the salt comes from the server.
  RunningServer server{Settings()};
  TestClient client{server.Port()};
  std::string salt = server.Settings().salt;

  ServerSettings Settings() {
    auto s = TestSettings(dir.String());
    // One second is what the waiting times in SlowClientsDoNotStarveOthers are built on; a longer
    // timeout here would need longer waits there.
    s.requestTimeoutSeconds = 1;
    s.firstRequestTimeoutSeconds = 1;
    // Small enough for a 5000-byte body to exceed it, yet with room for a complete progress form.
    s.maxBodyBytes = 4096;
    return s;
  }
  std::string Result(std::string_view path, const Form& form) {
    auto reply = AccountReply::Parse(client.PostForm(path, form).body);
    // The fallback text equals neither "ok" nor "no", so an unreadable reply fails either
    // comparison and shows up in the message.
    return reply ? reply->result : "(not json)";
  }
  Device SignedIn(const std::string& mail = "kid@example.org") {
    Device d = Device::Named("tablet", mail);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(SignIn(server, client, d, salt));
    return d;
  }
};

// Keeps the field order and does not sign again, so changing a covered field leaves a checksum
// that no longer fits. A name that is not in the form gives an unchanged copy.
Form Replace(const Form& form, const std::string& name, const std::string& value) {
  Form out;
  for (const auto& [n, v] : form.Fields()) out.Add(n, n == name ? value : v);
  return out;
}

Form Without(const Form& form, const std::string& name) {
  Form out;
  for (const auto& [n, v] : form.Fields())
    if (n != name) out.Add(n, v);
  return out;
}

}  // namespace

// Every request signed with another salt, or with one covered field changed after signing, is
// refused; nothing is created, mailed or linked by it.
TEST_F(Abuse, WrongChecksumsAnswerNo) {
  // Account and device exist before the forged requests, so these have something real to act on
  // and a "no" cannot simply mean an unknown user.
  Device d = SignedIn();
  const std::string other = "badsalt";
  struct Case {
    const char* name;
    const char* path;
    Form form;
    // The covered field that is changed after signing.
    const char* tamper;
  };
  std::vector<Case> cases = {
      {"mail", "/kvuser/kv-mail.php", MailRequest{d.mail, "en", ""}.ToForm(salt), "mail"},
      {"reg", "/kvuser/kv-reg.php", RegisterRequest{"new@example.org", true, "en", ""}.ToForm(salt), "accepts_privacy"},
      {"otp", "/kvuser/kv-otp.php", CodeRequest{d.mail, "123456", d.device, "m", 2, ""}.ToForm(salt), "device"},
      {"login", "/kvuser/kv-login.php", PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt), "device"},
      {"unlink", "/kvuser/kv-unlink.php", PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt), "app"},
      {"progress", "/kvuser/kv-progress.php", ProgressForm(d, ProgressRecord{}.ToJson(), "5", false, salt), "setup"},
  };
  // Counted after signing in, since that sends a mail itself.
  int mailsBefore = server.MailCount(d.mail);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string goodCs = c.form.Get("cs");
    // The replacement has the length and alphabet of a real digest, so it is refused for its value
    // and not for its shape.
    EXPECT_EQ(Result(c.path, Replace(c.form, "cs", Checksum::Make("x", other))), "no");
    // ...saying why, so that a game set up with another salt can tell its user.
    auto refused = AccountReply::Parse(client.PostForm(c.path, Replace(c.form, "cs", Checksum::Make("x", other))).body);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "checksum");
    EXPECT_EQ(Result(c.path, Replace(c.form, "cs", "")), "no");
    std::string upper = goodCs;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Result(c.path, Replace(c.form, "cs", upper)), "no");
    // Each replacement is well formed for its field, such as a proper device id or another app
    // number, so only the old checksum gives the change away.
    std::string tampered = std::string(c.tamper) == "accepts_privacy" ? "false"
                           : std::string(c.tamper) == "setup"         ? "true"
                           : std::string(c.tamper) == "app"           ? "3"
                           : std::string(c.tamper) == "device"        ? Checksum::DeviceId("thief")
                                                                      : "other@example.org";
    EXPECT_EQ(Result(c.path, Replace(c.form, c.tamper, tampered)), "no");
    // A missing checksum gets the same "no" in the reply body as a wrong one.
    EXPECT_EQ(Result(c.path, Without(c.form, "cs")), "no");
  }
  EXPECT_EQ(server.MailCount(d.mail), mailsBefore);
  // This address appears only in the registration case, so a mail to it would mean that a forged
  // registration went through.
  EXPECT_EQ(server.MailCount("new@example.org"), 0);
  // The device is still linked: none of the forged unlinks went through.
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt)), "ok");
  // A plain "no" (no account here) gives no reason.
  auto plain = AccountReply::Parse(client.PostForm(path::kMail, MailRequest{"nobody@example.org", "en", ""}.ToForm(salt)).body);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->result, "no");
  EXPECT_EQ(plain->reason, "");
}

TEST_F(Abuse, PasskeyIsBoundToItsDevice) {
  Device d = SignedIn();
  // Same address, different device id. The requests below are signed with the right salt, so the
  // refusals come from the passkey, device and app checks and not from the checksum.
  Device thief = Device::Named("thief", d.mail);
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, d.passkey, thief.device, 2, ""}.ToForm(salt)), "no");
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, d.passkey + "0", d.device, 2, ""}.ToForm(salt)), "no");
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, "", d.device, 2, ""}.ToForm(salt)), "no");
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, d.passkey, d.device, 7, ""}.ToForm(salt)), "no");
}

// Five wrong guesses kill the code: the right one no longer works afterwards.
TEST_F(Abuse, BruteForcedCodeDies) {
  Device d = Device::Named("tablet", "kid@example.org");
  // Registering already sends the first code, which is read from the outbox below.
  ASSERT_EQ(Result(path::kRegister, RegisterRequest{d.mail, true, "en", ""}.ToForm(salt)), "ok");
  auto code = server.LatestCode(d.mail);
  ASSERT_TRUE(code);
  int wrong = 0;
  // Counts wrong answers, not guesses: if the real code is among the first numbers it is skipped,
  // and the loop still makes five failed attempts.
  for (int guess = 0; wrong < 5; ++guess) {
    std::string text = std::to_string(guess);
    // Pads to six digits, so 4 is sent as 000004 and has the shape of a real code.
    text.insert(0, 6 - text.size(), '0');
    if (text == *code) continue;
    EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, text, d.device, "m", 2, ""}.ToForm(salt)), "no");
    ++wrong;
  }
  // The correct code now gets the same answer as a wrong one.
  EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *code, d.device, "m", 2, ""}.ToForm(salt)), "no");
  // A new code works again.
  ASSERT_EQ(Result(path::kMail, MailRequest{d.mail, "en", ""}.ToForm(salt)), "ok");
  auto fresh = server.LatestCode(d.mail);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *fresh, d.device, "m", 2, ""}.ToForm(salt)), "ok");
}

TEST_F(Abuse, CodeIsSingleUseAndOnlyTheNewestCounts) {
  Device d = Device::Named("tablet", "kid@example.org");
  ASSERT_EQ(Result(path::kRegister, RegisterRequest{d.mail, true, "en", ""}.ToForm(salt)), "ok");
  auto first = server.LatestCode(d.mail);
  ASSERT_EQ(Result(path::kMail, MailRequest{d.mail, "en", ""}.ToForm(salt)), "ok");
  auto second = server.LatestCode(d.mail);
  ASSERT_TRUE(first && second);
  // Two codes may be equal by chance. The first is then also the newest, and trying it would use
  // up the code the next check needs.
  if (*first != *second) {
    EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *first, d.device, "m", 2, ""}.ToForm(salt)), "no");
  }
  EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *second, d.device, "m", 2, ""}.ToForm(salt)), "ok");
  // The code was spent by the line above, so it works neither again on the same device nor on
  // another one.
  EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *second, d.device, "m", 2, ""}.ToForm(salt)), "no");
  Device other = Device::Named("other", d.mail);
  EXPECT_EQ(Result(path::kCode, CodeRequest{d.mail, *second, other.device, "m", 2, ""}.ToForm(salt)), "no");
}

TEST_F(Abuse, RegistrationNeedsPrivacyAcceptance) {
  EXPECT_EQ(Result(path::kRegister, RegisterRequest{"kid@example.org", false, "en", ""}.ToForm(salt)), "no");
  // The refused registration must not leave an account behind: asking for a code is answered as
  // for an unknown address.
  EXPECT_EQ(Result(path::kMail, MailRequest{"kid@example.org", "en", ""}.ToForm(salt)), "no");
}

TEST_F(Abuse, CodeRequestsAreRateLimited) {
  const int limit = server.Settings().codeRequestsPerAddress;
  ASSERT_EQ(Result(path::kRegister, RegisterRequest{"kid@example.org", true, "en", ""}.ToForm(salt)), "ok");
  // Starts at 1 because the registration already used one code request for this address. With a
  // limit of 5, four more succeed and the next one is refused.
  for (int i = 1; i < limit; ++i)
    ASSERT_EQ(Result(path::kMail, MailRequest{"kid@example.org", "en", ""}.ToForm(salt)), "ok");
  auto limited = client.PostForm(path::kMail, MailRequest{"kid@example.org", "en", ""}.ToForm(salt));
  EXPECT_EQ(limited.status, 429);
  // The refused request must not have sent a mail, so the count stays at the limit.
  EXPECT_EQ(server.MailCount("kid@example.org"), limit);
  // Probing many addresses from one client hits the per-client limit.
  int status = 200;
  // Every probe uses a new address, so the limit per address cannot cause the 429. The loop ends
  // at the first status other than 200.
  for (int i = 0; i < server.Settings().codeRequestsPerClient && status == 200; ++i)
    status = client.PostForm(path::kMail, MailRequest{"probe" + std::to_string(i) + "@example.org", "en", ""}.ToForm(salt)).status;
  EXPECT_EQ(status, 429);
}

TEST_F(Abuse, ProgressThatIsNotARecordAnswersNo) {
  Device d = SignedIn();
  // ProgressForm signs whatever text it is given, so these requests get past the checksum and are
  // refused for their content.
  for (const char* bad : {"", "{}", "not json", "[1,2]", R"({"stars":-4,"age":1,"mode":0,"witchStatus":[1,1,1,1,1,1],"witchScore":[0,0,0,0,0,0],"minigame":[false,false,false,false]})"}) {
    auto r = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(d, bad, "10", false, salt)).body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, "no") << bad;
  }
  // The last stamp has twenty digits and exceeds the 64-bit maximum of 9223372036854775807; the
  // one before it ends in a space.
  for (const char* stamp : {"abc", "1.5", "12 ", "99999999999999999999"}) {
    auto r = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(d, ProgressRecord{}.ToJson(), stamp, false, salt)).body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, "no") << stamp;
  }
}

// SQL metacharacters and broken UTF-8 in every field of every request: a clear "no" (or a plain
// answer for a well-formed but odd value), and the stored data stays as it was.
TEST_F(Abuse, HostileTextInEveryField) {
  Device d = SignedIn();
  ProgressRecord saved;
  saved.stars = 9;
  // Stores a known record under timestamp 100, against which the end of the test compares.
  ASSERT_EQ(ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(d, saved.ToJson(), "100", false, salt)).body)->result, "ok");

  // The list mixes SQL fragments, broken UTF-8 and a valid emoji. The length passed with "a\0b"
  // keeps the zero byte, at which a plain literal would end.
  const std::vector<std::string> hostile = {
      "x'; DROP TABLE accounts; --", "\" OR 1=1 --", "$1", "%", "\\", "\xC3\x28", "\xED\xA0\x80", std::string("a\0b", 3),
      "kid@example.org' --", "\xF0\x9F\x98\x80"};
  std::vector<std::pair<std::string, Form>> requests = {
      {"/kvuser/kv-mail.php", MailRequest{d.mail, "en", ""}.ToForm(salt)},
      {"/kvuser/kv-reg.php", RegisterRequest{d.mail, true, "en", ""}.ToForm(salt)},
      {"/kvuser/kv-otp.php", CodeRequest{d.mail, "123456", d.device, "m", 2, ""}.ToForm(salt)},
      {"/kvuser/kv-login.php", PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt)},
      {"/kvuser/kv-unlink.php", PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt)},
      {"/kvuser/kv-progress.php", ProgressForm(d, saved.ToJson(), "100", false, salt)},
  };
  for (const auto& [path, form] : requests) {
    for (const auto& [name, value] : form.Fields()) {
      // The checksum is computed anew below and is not a target itself.
      if (name == "cs") continue;
      for (const auto& h : hostile) {
        // Rebuild the form with the hostile value and a checksum that matches it, so the value
        // reaches the deeper checks and the database.
        Form f;
        std::string base;
        for (const auto& [n, v] : form.Fields()) {
          if (n == "cs") continue;
          std::string value2 = n == name ? h : v;
          f.Add(n, value2);
        }
        // Reads from the rebuilt form, so the text to be hashed already contains the replaced
        // value.
        auto pick = [&](const char* n) { return std::string(f.Find(n).value_or("")); };
        // The joined fields and their order have to match what each request covers; the last
        // branch serves login and unlink. If a request's coverage changes, change it here too, or
        // its forms would stop at the checksum and no longer reach the checks behind it.
        if (path == "/kvuser/kv-mail.php") base = pick("mail");
        else if (path == "/kvuser/kv-reg.php") base = pick("mail") + pick("accepts_privacy");
        else if (path == "/kvuser/kv-otp.php") base = pick("mail") + pick("otp") + pick("device") + pick("app");
        else if (path == "/kvuser/kv-progress.php")
          base = pick("mail") + pick("passkey") + pick("device") + pick("app") + pick("progress") + pick("timestamp") + pick("setup");
        else base = pick("mail") + pick("passkey") + pick("device") + pick("app");
        f.Add("cs", Checksum::Make(base, salt));
        auto reply = client.PostForm(path, f);
        SCOPED_TRACE(path + " " + name);
        // Status 0 stands for a connection that gave no reply, which is as much a failure here as
        // a 5xx.
        ASSERT_NE(reply.status, 0) << "no reply";
        ASSERT_LT(reply.status, 500);
        auto parsed = AccountReply::Parse(reply.body);
        ASSERT_TRUE(parsed);
        // Only a hostile language code (not checked, not stored) may still get through.
        if (name != "lang" && name != "model") {
          EXPECT_NE(parsed->result, "ok");
        }
      }
    }
  }
  // The device is still linked, so none of the altered unlink requests took effect.
  EXPECT_EQ(Result(path::kLogin, PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt)), "ok");
  // Timestamp 1 is older than the stored 100, so the server answers with its own copy instead of
  // taking this one. That makes the stored record readable without changing it.
  auto stored = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(d, ProgressRecord{}.ToJson(), "1", false, salt)).body);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->result, "update");
  EXPECT_EQ(stored->progress, saved.ToJson());
}

TEST_F(Abuse, OversizedAndMalformedRequests) {
  // The body is 5005 bytes against a limit of 4096.
  auto big = client.Post(path::kMail, "mail=" + std::string(5000, 'a'));
  EXPECT_EQ(big.status, 413);
  // The limit holds before the body is read, whatever Content-Length says.
  auto declared = client.Raw("POST /kvuser/kv-mail.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n");
  EXPECT_EQ(declared.status, 413);
  // A body that cannot be decoded as a form, through a bad escape or a repeated name, is an HTTP
  // error and not a "no" in JSON.
  EXPECT_EQ(client.Post(path::kMail, "mail=%zz&cs=1").status, 400);
  EXPECT_EQ(client.Post(path::kMail, "mail=a&mail=b&cs=1").status, 400);
  EXPECT_EQ(client.Raw("THIS IS NOT HTTP\r\n\r\n").status, 400);
  EXPECT_EQ(client.Raw("GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'h') + "\r\n\r\n").status, 431);
  // A known path with the wrong method gives 405, in both directions; only an unknown path gives
  // 404.
  EXPECT_EQ(client.Get(path::kMail).status, 405);
  EXPECT_EQ(client.Post(path::kFileTime, "").status, 405);
  EXPECT_EQ(client.Get("/kvuser/kv-nothing.php").status, 404);
  // Climbing out of the folder, plainly or with escaped slashes, the bare folder and a dot file
  // all look like a picture that does not exist.
  for (const char* p : {"/inhouseads/pebblo/pictures/../../../../etc/passwd", "/inhouseads/pebblo/pictures/..%2F..%2Fads.json",
                        "/inhouseads/pebblo/pictures/", "/inhouseads/pebblo/pictures/.hidden.svg"})
    EXPECT_EQ(client.Raw(std::string("GET ") + p + " HTTP/1.1\r\nHost: x\r\n\r\n").status, 404) << p;
  // After all of the above the server must still answer a normal request.
  EXPECT_EQ(client.Get(path::kHealth).status, 200);
}

// Clients that connect and go quiet, or trickle a request, are cut off at the deadline and do
// not hold up anyone else meanwhile.
TEST_F(Abuse, SlowClientsDoNotStarveOthers) {
  namespace net = boost::asio;
  net::io_context ioc;
  std::vector<net::ip::tcp::socket> idle;
  // Even-numbered connections send nothing at all. Odd ones send complete headers and then 5 of
  // the 50 body bytes they announce, so the server is left waiting at two different stages.
  for (int i = 0; i < 20; ++i) {
    idle.emplace_back(ioc);
    idle.back().connect({net::ip::make_address("127.0.0.1"), server.Port()});
    std::string partial = "POST /kvuser/kv-mail.php HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\nmail=";
    if (i % 2) net::write(idle.back(), net::buffer(partial));
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(client.Get(path::kFileTime).status, 200);
  // The bound lies below the one-second timeout, so the requests cannot have waited for the idle
  // connections to expire.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // Past the deadline the server has closed them: a read sees the end of the stream.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (auto& s : idle) {
    char byte;
    boost::system::error_code ec;
    s.non_blocking(false);
    net::read(s, net::buffer(&byte, 1), ec);
    // A close may arrive as a reset instead of an end of stream. No byte may come first: the read
    // would then succeed, leave ec without an error and fail the check.
    EXPECT_TRUE(ec == net::error::eof || ec == net::error::connection_reset) << ec.message();
  }
}

TEST_F(Abuse, LogsNeverCarrySecrets) {
  // Created before the second server, so the lines written while it starts are captured as well.
  kelvora::platform::LogCapture capture;
  // The fixture's own server is already using dir, so this one gets a subfolder, and only this one
  // writes an access log.
  auto settings = TestSettings(dir.String() + "/logged");
  settings.accessLog = true;
  RunningServer logged(settings);
  TestClient c(logged.Port());
  Device d = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(logged, c, d, settings.salt));
  c.PostForm(path::kProgress, ProgressForm(d, ProgressRecord{}.ToJson(), "1", true, settings.salt));
  // Puts the passkey into the query string, where it would show up in the log if the access line
  // repeated the full request target.
  c.Post(std::string(path::kLogin) + "?passkey=" + d.passkey, "");
  // The sign-in used this code, and its text is needed below to search the log for it.
  auto code = LatestCodeIn(settings.OutboxDir(), d.mail);
  ASSERT_TRUE(code);
  // What a device asks before anyone signs in on it names no address either.
  c.Get(path::kFileTime);
  c.Post(path::kInHouseAds, "game=2");
  c.Get(std::string(path::kInHouseAdPictures) + "none.png");
  // Leaves the server time to write the lines for replies that have already arrived.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int accessLines = 0, anonymous = 0;
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.text.find(d.mail), std::string::npos) << line.text;
    for (auto p : {path::kFileTime, path::kInHouseAds, path::kInHouseAdPictures})
      if (line.text.find("path=" + std::string(p)) != std::string::npos) {
        // Searching backwards from position 0 can match only at the start of the line. The dash
        // stands where a client would otherwise be named.
        EXPECT_EQ(line.text.rfind("access client=- ", 0), 0u) << line.text;
        ++anonymous;
      }
    EXPECT_EQ(line.text.find(d.passkey), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(*code), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(settings.salt), std::string::npos) << line.text;
    // Adds one for each line that begins with the access prefix.
    accessLines += line.text.rfind("access ", 0) == 0;
  }
  EXPECT_GE(accessLines, 5);
  // One line each for the file time, the ad list and the picture; with fewer, the check inside the
  // loop would have passed without looking at all three.
  EXPECT_EQ(anonymous, 3);
}
