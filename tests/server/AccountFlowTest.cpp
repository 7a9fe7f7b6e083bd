// SPDX-License-Identifier: GPL-3.0-or-later
// The whole account flow over loopback, as a device goes through it: mail, register, code,
// login, progress, unlink.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include <ctime>
#include <thread>

#include "online/protocol/AccountReply.h"
#include "online/protocol/AdList.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/FileTime.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/RegisterRequest.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

// Serialises a record in which only the stars and the first witch slot are set and every other
// field keeps its default. Equal arguments give equal text, which lets TwoDevicesConverge compare
// a reply's progress with a fresh call such as Progress(10, 3).
std::string Progress(int stars, int witch1 = 1) {
  ProgressRecord r;
  r.stars = stars;
  r.witchStatus[0] = witch1;
  return r.ToJson();
}

class AccountFlow : public ::testing::Test {
protected:
  TempFolder dir;
  RunningServer server{TestSettings(dir.String())};
  TestClient client{server.Port()};
  // The same salt goes into the request forms and into the checks of signed replies, so both sides
  // have to agree on it.
  std::string salt = server.Settings().salt;
};

}  // namespace

// The steps depend on each other: registration supplies the code, the code supplies the passkey,
// and login, progress and unlink all carry that passkey.
TEST_F(AccountFlow, MailRegisterCodeLoginProgressUnlink) {
  const std::string mail = "Parent@Example.org";
  Device tablet = Device::Named("tablet-1", mail);

  // Has to run before the registration, while the address is still unknown: the answer is "no" and
  // nothing is mailed.
  auto unknown = AccountReply::Parse(client.PostForm(path::kMail, MailRequest{mail, "es", ""}.ToForm(salt)).body);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->result, "no");
  EXPECT_EQ(server.MailCount(mail), 0);

  // Registering mails a code by itself; no separate mail request is needed before LatestCode finds
  // one.
  auto reg = AccountReply::Parse(client.PostForm(path::kRegister, RegisterRequest{mail, true, "es", ""}.ToForm(salt)).body);
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->result, "ok");
  auto code = server.LatestCode(mail);
  ASSERT_TRUE(code);

  // Picks a code that is certain to differ from the mailed one: "000000" normally, or "000001" if
  // the mailed code happens to be "000000".
  auto wrongCode = std::string(*code == "000000" ? "000001" : "000000");
  auto wrong = AccountReply::Parse(
      client.PostForm(path::kCode, CodeRequest{mail, wrongCode, tablet.device, "Tab", 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->result, "no");
  EXPECT_EQ(wrong->passkey, "");

  // The same code is redeemed after a failed try, so one wrong guess must not use it up.
  auto right = AccountReply::Parse(
      client.PostForm(path::kCode, CodeRequest{mail, *code, tablet.device, "Tab", 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(right);
  ASSERT_EQ(right->result, "ok");
  EXPECT_GE(right->passkey.size(), 32u);  // at least 128 bits
  tablet.passkey = right->passkey;

  // The address is now known, whatever its case: the mail request sends a new code.
  auto known = AccountReply::Parse(
      client.PostForm(path::kMail, MailRequest{"parent@example.org", "en", ""}.ToForm(salt)).body);
  ASSERT_TRUE(known);
  EXPECT_EQ(known->result, "ok");
  // One mail came from the registration and one from the request just made in lower case. Both are
  // counted under the mixed-case spelling.
  EXPECT_EQ(server.MailCount(mail), 2);

  auto login = AccountReply::Parse(
      client.PostForm(path::kLogin, PasskeyRequest{mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->IsSignedLoginFor(tablet.device, salt));
  // The same reply checked for another device must fail; otherwise the check above would not show
  // that the signature is tied to the tablet.
  EXPECT_FALSE(login->IsSignedLoginFor(Checksum::DeviceId("phone"), salt));

  auto first = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(3), "1000", true, salt)).body);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->result, "ok");

  auto unlink = AccountReply::Parse(
      client.PostForm(path::kUnlink, PasskeyRequest{mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(unlink);
  EXPECT_EQ(unlink->result, "ok");
  // Repeats the login that succeeded earlier, field for field, so only the unlink can explain the
  // "no".
  auto after = AccountReply::Parse(
      client.PostForm(path::kLogin, PasskeyRequest{mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->result, "no");
  // The stamp 2000 is newer than the stored 1000, so age is no reason to turn this down. A stale
  // copy would get "update"; "no" means the passkey is refused.
  auto progressAfter =
      ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(4), "2000", false, salt)).body);
  ASSERT_TRUE(progressAfter);
  EXPECT_EQ(progressAfter->result, "no");
}

// Signing a device in again retires its earlier passkey at once, also right after it was used.
TEST_F(AccountFlow, ANewCodeRetiresTheDevicesEarlierPasskey) {
  const std::string mail = "again@example.org";
  Device tablet = Device::Named("tablet-2", mail);
  // Redeems the newest mailed code and returns the passkey, or an empty string if the reply can't
  // be parsed. It uses EXPECT because a fatal ASSERT returns without a value, which a lambda
  // returning a string can't do.
  auto signIn = [&] {
    auto code = server.LatestCode(mail);
    EXPECT_TRUE(code);
    auto reply = AccountReply::Parse(
        client.PostForm(path::kCode, CodeRequest{mail, code.value_or(""), tablet.device, "Tab", 2, ""}.ToForm(salt)).body);
    return reply ? reply->passkey : std::string();
  };
  // Counts as a login only if the reply is signed for this tablet, not merely if it parses.
  auto login = [&](const std::string& passkey) {
    auto reply = AccountReply::Parse(
        client.PostForm(path::kLogin, PasskeyRequest{mail, passkey, tablet.device, 2, ""}.ToForm(salt)).body);
    return reply && reply->IsSignedLoginFor(tablet.device, salt);
  };
  ASSERT_EQ(AccountReply::Parse(client.PostForm(path::kRegister, RegisterRequest{mail, true, "es", ""}.ToForm(salt)).body)->result, "ok");
  std::string first = signIn();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(login(first));
  // The second login shows that a passkey can be used repeatedly, so its later refusal comes from
  // being replaced, not from being spent.
  EXPECT_TRUE(login(first));

  // Mails a second code, so that signIn picks up a new one instead of the code it has already
  // redeemed.
  ASSERT_EQ(AccountReply::Parse(client.PostForm(path::kMail, MailRequest{mail, "es", ""}.ToForm(salt)).body)->result, "ok");
  std::string second = signIn();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_FALSE(login(first));
  EXPECT_TRUE(login(second));
}

// Two devices of one account end with the same progress and the newer change survives.
TEST_F(AccountFlow, TwoDevicesConverge) {
  const std::string mail = "family@example.org";
  Device tablet = Device::Named("tablet", mail);
  Device phone = Device::Named("phone", mail);
  ASSERT_TRUE(SignIn(server, client, tablet, salt));
  ASSERT_TRUE(SignIn(server, client, phone, salt));
  // Each device holds its own passkey. The tablet's must still work after the phone has signed in,
  // or the next request would be answered "no".
  EXPECT_NE(tablet.passkey, phone.passkey);

  // The tablet synchronises first: its copy becomes the account's.
  auto r1 = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(10, 3), "1000", true, salt)).body);
  ASSERT_TRUE(r1);
  EXPECT_EQ(r1->result, "ok");

  // The phone's first synchronisation takes the account's copy even though its own is "newer".
  auto r2 = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(phone, Progress(0), "5000", true, salt)).body);
  ASSERT_TRUE(r2);
  ASSERT_EQ(r2->result, "update");
  EXPECT_TRUE(r2->IsSignedUpdateFor(phone.device, salt));
  EXPECT_FALSE(r2->IsSignedUpdateFor(tablet.device, salt));
  EXPECT_EQ(r2->progress, Progress(10, 3));
  EXPECT_EQ(r2->timestamp, "1000");

  // The phone, now in step, plays on: its newer change is stored.
  auto r3 = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(phone, Progress(12, 3), "1100", false, salt)).body);
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->result, "ok");

  // The tablet offers its old copy again at its next start: it is told to take the phone's.
  auto r4 = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(10, 3), "1000", false, salt)).body);
  ASSERT_TRUE(r4);
  ASSERT_EQ(r4->result, "update");
  EXPECT_EQ(r4->progress, Progress(12, 3));
  EXPECT_TRUE(r4->IsSignedUpdateFor(tablet.device, salt));

  // Having taken it over with the server's time stamp, the tablet's next offer is accepted.
  auto r5 = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, r4->progress, r4->timestamp, false, salt)).body);
  ASSERT_TRUE(r5);
  EXPECT_EQ(r5->result, "ok");
}

// An empty stamp is stored as "0". The second offer, also unstamped, is therefore no newer than
// the first, and the account keeps its one star and answers "update" instead of taking the two.
TEST_F(AccountFlow, ProgressWithoutTimeStampCountsAsOldest) {
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, salt));
  auto first = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(1), "", true, salt)).body);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->result, "ok");
  auto older = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(2), "", false, salt)).body);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->result, "update");
  EXPECT_EQ(older->timestamp, "0");
}

// If the far stamp were stored as sent, each honest change would look older until the clock caught
// up with it, and the phone's offer would get "update" instead of "ok".
TEST_F(AccountFlow, FutureTimeStampDoesNotWinForEver) {
  Device tablet = Device::Named("tablet", "kid@example.org");
  Device phone = Device::Named("phone", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, salt));
  ASSERT_TRUE(SignIn(server, client, phone, salt));
  auto far = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Progress(1), "2000000000", true, salt)).body);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->result, "ok");
  // A change a minute from now (within the allowed skew) is newer than the clamped stamp.
  auto now = std::to_string(std::time(nullptr) + 60);
  // Sent as a later synchronisation, not a first one: a device's first would take the account's
  // copy however new its own stamp is, as TwoDevicesConverge shows.
  auto later = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(phone, Progress(2), now, false, salt)).body);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->result, "ok");
}

TEST_F(AccountFlow, ClockAdsAndHealth) {
  // The two local readings bracket the request. Server and test share one machine's clock, so the
  // served time must lie between them, ends included.
  auto before = FileTime::FromSystemTime(std::chrono::system_clock::now());
  auto time = client.Get(path::kFileTime);
  auto after = FileTime::FromSystemTime(std::chrono::system_clock::now());
  ASSERT_EQ(time.status, 200);
  auto ft = FileTime::Parse(time.body);
  ASSERT_TRUE(ft);
  EXPECT_GE(*ft, before);
  EXPECT_LE(*ft, after);

  EXPECT_EQ(client.Get(path::kHealth).status, 200);

  Form ask;
  ask.Add("game", "pebblo");
  ask.Add("platform", "android");
  ask.Add("lang", "es");
  auto list = AdList::Parse(client.PostForm(path::kInHouseAds, ask).body);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->ads.size(), 3u);
  EXPECT_GT(list->percentageToDisplay, 0.0);
  for (const auto& ad : list->ads) {
    std::string prefix = "http://127.0.0.1:" + std::to_string(server.Port());
    ASSERT_EQ(ad.imageUrl.rfind(prefix, 0), 0u) << ad.imageUrl;
    auto picture = client.Get(ad.imageUrl.substr(prefix.size()));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/svg+xml");
    EXPECT_NE(picture.body.find("<svg"), std::string::npos);
    EXPECT_FALSE(ad.clickedLinkUrl.empty());
  }
  Form other;
  other.Add("game", "another");
  // A game without ads still gets a well-formed list, just an empty one, not an error.
  auto none = AdList::Parse(client.PostForm(path::kInHouseAds, other).body);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->ads.empty());
}
