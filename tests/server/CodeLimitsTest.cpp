// A stranger cannot block a parent's sign-in: the code limits count per client and address, the
// code checks and unlinks per client, a stranger's wrong tries leave the parent's code alive,
// and the answers do not tell known addresses from unknown ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/RegisterRequest.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

class CodeLimits : public ::testing::Test {
protected:
  TempDir dir;
  RunningServer server{Settings()};
  std::string salt = server.Settings().salt;
  TestClient owner{server.Port(), "127.0.0.1"};
  TestClient stranger{server.Port(), "127.0.0.2"};
  const std::string mail = "parent@example.org";

  ServerSettings Settings() {
    auto s = TestSettings(dir.Path());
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
