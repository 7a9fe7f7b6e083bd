// SPDX-License-Identifier: GPL-3.0-or-later
// A stranger cannot block a parent's sign-in: the code limits count per client and address, the
// code checks and unlinks per client, a stranger's wrong tries leave the parent's code alive,
// and the answers do not tell known addresses from unknown ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProtocolDefaults.h"
#include "online/protocol/RegisterRequest.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

class CodeLimits : public ::testing::Test {
protected:
  TempFolder dir;
  RunningServer server{Settings()};
  std::string salt = server.Settings().salt;
  TestClient owner{server.Port(), "127.0.0.1"};
  TestClient stranger{server.Port(), "127.0.0.2"};
  const std::string mail = "parent@example.org";

  ServerSettings Settings() {
    auto s = TestSettings(dir.String());
    s.otpRequestsPerClient = 12;
    s.unlinkRequestsPerClient = 12;
    return s;
  }
  Reply MailCode(TestClient& from, const std::string& address) {
    return from.PostForm(path::kMail, MailRequest{address, "en", ""}.ToForm(salt));
  }
  Reply Otp(TestClient& from, const std::string& address, const std::string& code, const std::string& platformId = "tablet") {
    return from.PostForm(path::kCode, CodeRequest{address, code, Device::Named(platformId, address).device, "m", 2, ""}.ToForm(salt));
  }
  static std::string Result(const Reply& r) {
    auto parsed = AccountReply::Parse(r.body);
    return parsed ? parsed->result : "(not json)";
  }
  std::string WrongCodeFor(const std::string& right, int n) {
    std::string code = std::to_string(100000 + n);
    return code == right ? std::to_string(200000 + n) : code;
  }
};

}  // namespace

TEST_F(CodeLimits, StrangerCannotSpendTheOwnersCodeRequests) {
  ASSERT_EQ(Result(owner.PostForm(path::kRegister, RegisterRequest{mail, true, "en", ""}.ToForm(salt))), "ok");
  const int perPair = server.Settings().codeRequestsPerAddress;
  for (int i = 0; i < perPair; ++i) EXPECT_EQ(MailCode(stranger, mail).status, 200);
  EXPECT_EQ(MailCode(stranger, mail).status, 429);
  // The owner still gets a code, and it is the one that works.
  auto reply = MailCode(owner, mail);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(Result(reply), "ok");
  auto code = server.LatestCode(mail);
  ASSERT_TRUE(code);
  EXPECT_EQ(Result(Otp(owner, mail, *code)), "ok");
}

TEST_F(CodeLimits, StrangersWrongTriesLeaveTheOwnersCodeAlive) {
  ASSERT_EQ(Result(owner.PostForm(path::kRegister, RegisterRequest{mail, true, "en", ""}.ToForm(salt))), "ok");
  auto code = server.LatestCode(mail);
  ASSERT_TRUE(code);
  const int tries = server.Settings().codeMaxTries;
  for (int i = 0; i < tries + 2; ++i) EXPECT_EQ(Result(Otp(stranger, mail, WrongCodeFor(*code, i), "thief")), "no");
  // Out of tries, the stranger is refused even the right code...
  EXPECT_EQ(Result(Otp(stranger, mail, *code, "thief")), "no");
  // ...while the owner's tries are untouched.
  EXPECT_EQ(Result(Otp(owner, mail, WrongCodeFor(*code, 99))), "no");
  EXPECT_EQ(Result(Otp(owner, mail, *code)), "ok");
}

TEST_F(CodeLimits, CodeChecksAndUnlinksAreLimitedPerClient) {
  const int limit = server.Settings().otpRequestsPerClient;
  for (int i = 0; i < limit; ++i) EXPECT_EQ(Otp(stranger, "nobody@example.org", "123456").status, 200);
  EXPECT_EQ(Otp(stranger, "nobody@example.org", "123456").status, 429);
  EXPECT_EQ(Otp(owner, "nobody@example.org", "123456").status, 200);  // others are not held up

  Device d = Device::Named("tablet", "nobody@example.org");
  auto unlink = [&](TestClient& from) {
    return from.PostForm(path::kUnlink, PasskeyRequest{d.mail, "00", d.device, 2, ""}.ToForm(salt)).status;
  };
  for (int i = 0; i < server.Settings().unlinkRequestsPerClient; ++i) EXPECT_EQ(unlink(stranger), 200);
  EXPECT_EQ(unlink(stranger), 429);
  EXPECT_EQ(unlink(owner), 200);
}

// Known and unknown addresses get the same bytes back, after the same work.
TEST_F(CodeLimits, KnownAndUnknownAddressesLookAlike) {
  Device known = Device::Named("tablet", mail);
  ASSERT_TRUE(SignIn(server, owner, known, salt));
  Device unknown = Device::Named("tablet", "stranger@example.org");
  unknown.passkey = known.passkey;
  auto ask = [&](const Device& d, bool otp) {
    return otp ? Otp(stranger, d.mail, "123456")
               : stranger.PostForm(path::kUnlink, PasskeyRequest{d.mail, "0000", d.device, 2, ""}.ToForm(salt));
  };
  // The same answer either way. How long each takes is for a benchmark to compare: on a loaded
  // machine any timing in a test is a coin toss.
  for (bool otp : {true, false}) {
    SCOPED_TRACE(otp ? "kv-otp" : "kv-unlink");
    for (int i = 0; i < 5; ++i) {
      Reply k = ask(known, otp);
      Reply u = ask(unknown, otp);
      EXPECT_EQ(k.status, u.status);
      EXPECT_EQ(k.body, u.body);
    }
  }
}

namespace {

struct Stranger {
  ServerProcess& server;
  TestClient client{server.Port()};
  std::string salt{kelvora::protocol::defaults::kSalt};

  // A request that the trusted proxy in front says comes from `from`.
  Reply As(const std::string& from, std::string_view path, const Form& form) {
    return client.PostForm(path, form, {{"X-Forwarded-For", from}});
  }
  std::string MailFrom(const std::string& from, const std::string& mail) {
    auto parsed = AccountReply::Parse(As(from, path::kMail, MailRequest{mail, "en", ""}.ToForm(salt)).body);
    return parsed ? parsed->result : "limit";
  }
  std::string CodeFrom(const std::string& from, const std::string& mail, const std::string& code) {
    auto parsed = AccountReply::Parse(
        As(from, path::kCode, CodeRequest{mail, code, Device::Named("phone-" + from, mail).device, "m", 2, ""}.ToForm(salt)).body);
    return parsed ? parsed->result : "limit";
  }
};

std::string V4(int n) { return "198.51." + std::to_string(100 + n / 250) + "." + std::to_string(1 + n % 250); }
// Addresses of one /48: each in a /64 of its own, or all in one /64.
std::string V6(int n, bool oneNetwork) {
  char text[64];
  std::snprintf(text, sizeof text, oneNetwork ? "2001:db8:77:1::%x" : "2001:db8:77:%x::1", n + 2);
  return text;
}

}  // namespace

// A stranger with many addresses (IPv4, and a whole IPv6 /48) asks for the parent's codes and
// guesses them: the parent, with the newest mail in hand, still signs in at once, and the
// mailbox gets no more than the address's total in the window.
TEST(CodeLimitsAcrossAddresses, AStrangerWithManyAddressesCannotKeepTheParentOut) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_TRUSTED_PROXIES", "127.0.0.1"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string outbox = dir.String() + "/data/outbox", mail = "parent@example.org";
  Stranger s{server};
  ASSERT_EQ(AccountReply::Parse(s.As("203.0.113.9", path::kRegister, RegisterRequest{mail, true, "en", ""}.ToForm(s.salt)).body)->result, "ok");
  std::vector<std::string> addresses;
  for (int n = 0; n < 100; ++n) addresses.push_back(V4(n));
  for (int n = 0; n < 50; ++n) addresses.push_back(V6(n, false));
  for (int n = 0; n < 30; ++n) addresses.push_back(V6(n, true));
  int wrongAnswered = 0;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    s.MailFrom(addresses[i], mail);
    for (int t = 0; t < 6; ++t) wrongAnswered += s.CodeFrom(addresses[i], mail, std::to_string(100000 + i * 7 + t)) == "no";
  }
  const int total = 50;  // code_requests_per_address_total
  EXPECT_LE(MailCountIn(outbox, mail), total + 1);
  // The parent asks once more and types the code of the newest mail.
  EXPECT_EQ(s.MailFrom("203.0.113.9", mail), "ok");
  auto code = LatestCodeIn(outbox, mail);
  ASSERT_TRUE(code);
  EXPECT_EQ(s.CodeFrom("203.0.113.9", mail, *code), "ok");
  EXPECT_LE(MailCountIn(outbox, mail), total + 1);
  EXPECT_GT(wrongAnswered, 0);
}

// Past the address's total, once the code mailed last has expired, the parent's request mails a
// new one (at most one per code life), and the stranger's requests then mail nothing more.
TEST(CodeLimitsAcrossAddresses, PastTheTotalAFreshCodeComesOncePerCodeLife) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_TRUSTED_PROXIES", "127.0.0.1"},
                                                      {"KELVORA_SERVER_CODE_TTL_SECONDS", "2"},
                                                      {"KELVORA_SERVER_CODE_REQUESTS_PER_ADDRESS_TOTAL", "10"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string outbox = dir.String() + "/data/outbox", mail = "parent@example.org";
  Stranger s{server};
  ASSERT_EQ(AccountReply::Parse(s.As("203.0.113.9", path::kRegister, RegisterRequest{mail, true, "en", ""}.ToForm(s.salt)).body)->result, "ok");
  // The outbox itself forgets expired mails: count them in the log, once it is written out.
  auto mailed = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::string log = server.Log();
    int n = 0;
    for (auto at = log.find("a code mail was written"); at != std::string::npos; at = log.find("a code mail was written", at + 1)) ++n;
    return n;
  };
  for (int n = 0; n < 30; ++n) s.MailFrom(V4(n), mail);
  EXPECT_EQ(mailed(), 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));  // the newest code expires
  EXPECT_EQ(s.MailFrom("203.0.113.9", mail), "ok");
  auto code = LatestCodeIn(outbox, mail);
  ASSERT_TRUE(code);
  for (int n = 30; n < 50; ++n) EXPECT_EQ(s.MailFrom(V4(n), mail), "ok");  // the code stands: nothing new
  EXPECT_EQ(mailed(), 11);
  EXPECT_EQ(s.CodeFrom("203.0.113.9", mail, *code), "ok");
}
