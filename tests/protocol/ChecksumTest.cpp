// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/Checksum.h"

#include <gtest/gtest.h>

#include "online/protocol/AccountReply.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProgressRequest.h"
#include "online/protocol/RegisterRequest.h"
#include "platform/base/Hash.h"

using namespace kelvora::protocol;
using kelvora::platform::Hash;

namespace {
// Checks the checksum that requests and signed replies carry: the hex SHA-1 of the covered values,
// joined without separators and followed by the salt. Requests go from struct to form through
// ToForm and back through FromForm, and ChecksumMatches then verifies what was read. Expected
// digests are hashed from strings written out here, so a change in the order or choice of covered
// fields makes a test fail.
constexpr std::string_view kSalt = "abcdefg";
// A device id is itself a hex SHA-1, made without the salt.
const std::string kDevice = Checksum::DeviceId("device-1");
}  // namespace

TEST(Checksum, IsHexSha1OfBaseThenSalt) {
  EXPECT_EQ(Checksum::Make("a@b.cotrue", kSalt), Hash::Sha1Hex("a@b.cotrueabcdefg"));
  EXPECT_EQ(Checksum::DeviceId("device-1"), Hash::Sha1Hex("device-1"));
  EXPECT_EQ(kDevice.size(), 40u);
  auto cs = Checksum::Make("x", kSalt);
  EXPECT_TRUE(Checksum::Matches("x", kSalt, cs));
  std::string upper = cs;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A digest made only of decimal digits would look the same in upper case and make the next check
  // meaningless.
  ASSERT_NE(upper, cs);
  EXPECT_FALSE(Checksum::Matches("x", kSalt, upper));  // case-sensitive
  EXPECT_FALSE(Checksum::Matches("x", "abcdefh", cs));
}

// Each request's form is in wire order and its "cs" covers exactly the documented fields.
TEST(Checksum, RequestFormsCoverTheirFieldsInOrder) {
  MailRequest mail{"kid@example.org", "es", ""};
  Form f = mail.ToForm(kSalt);
  EXPECT_EQ(f.Encode(), "mail=kid%40example.org&cs=" + Hash::Sha1Hex("kid@example.orgabcdefg") + "&lang=es");
  MailRequest otherLang = mail;
  otherLang.lang = "ca";
  // The language is sent but not covered, so changing it leaves the checksum as it was.
  EXPECT_EQ(otherLang.ToForm(kSalt).Get("cs"), f.Get("cs"));

  RegisterRequest yes{"kid@example.org", true, "en", ""};
  RegisterRequest no{"kid@example.org", false, "en", ""};
  // The flag enters the hashed text as the word true or false, directly after the address.
  EXPECT_EQ(yes.ToForm(kSalt).Get("cs"), Hash::Sha1Hex("kid@example.orgtrueabcdefg"));
  EXPECT_NE(yes.ToForm(kSalt).Get("cs"), no.ToForm(kSalt).Get("cs"));
  std::vector<std::string> names;
  Form yf = yes.ToForm(kSalt);
  for (auto& [n, v] : yf.Fields()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"mail", "accepts_privacy", "cs", "lang"}));

  CodeRequest code{"kid@example.org", "123456", kDevice, "Pixel", 2, ""};
  Form cf = code.ToForm(kSalt);
  // The app number is hashed as its decimal digits, right after the device id. The model sits
  // between the two in the form but is left out of the hash, as the changed model below shows.
  EXPECT_EQ(cf.Get("cs"), Hash::Sha1Hex("kid@example.org123456" + kDevice + "2abcdefg"));
  CodeRequest otherModel = code;
  otherModel.model = "Tablet";
  EXPECT_EQ(otherModel.ToForm(kSalt).Get("cs"), cf.Get("cs"));
  names.clear();
  for (auto& [n, v] : cf.Fields()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"mail", "otp", "device", "model", "app", "cs"}));
  EXPECT_EQ(cf.Get("app"), "2");

  PasskeyRequest login{"kid@example.org", "pk", kDevice, 0, ""};
  // Zero is written out as a digit, in the form as well as in the hashed text, and is not treated
  // as an absent value.
  EXPECT_EQ(login.ToForm(kSalt).Get("app"), "0");
  EXPECT_EQ(login.ToForm(kSalt).Get("cs"), Hash::Sha1Hex("kid@example.orgpk" + kDevice + "0abcdefg"));

  ProgressRequest progress;
  progress.mail = "kid@example.org";
  progress.passkey = "pk";
  progress.device = kDevice;
  progress.app = 2;
  progress.progress = "{}";
  progress.timestamp = "1700000000";
  progress.setup = false;
  Form pf = progress.ToForm(kSalt);
  // The progress JSON is hashed as the text that is sent, so a different spacing or key order in
  // it would give another checksum.
  EXPECT_EQ(pf.Get("cs"),
            Hash::Sha1Hex("kid@example.orgpk" + kDevice + "2{}1700000000falseabcdefg"));
  names.clear();
  for (auto& [n, v] : pf.Fields()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"mail", "passkey", "device", "app", "progress",
                                             "timestamp", "setup", "cs"}));
}

// What the server reads back is what the game sent, and its checksum verifies.
TEST(Checksum, ServerReadsWhatTheGameSends) {
  ProgressRequest sent;
  sent.mail = "ñandú@example.org";
  // The space, ampersand and equals sign would split or alter the field if encoding and decoding
  // did not mirror each other.
  sent.passkey = "p a&s=s";
  sent.device = kDevice;
  sent.app = 2;
  sent.progress = "{\"stars\":3}";
  // An empty timestamp must survive the trip as a present field; FromForm still has to return a
  // request.
  sent.timestamp = "";
  sent.setup = true;
  auto form = Form::Decode(sent.ToForm(kSalt).Encode());
  ASSERT_TRUE(form);
  auto read = ProgressRequest::FromForm(*form);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->mail, sent.mail);
  EXPECT_EQ(read->passkey, sent.passkey);
  EXPECT_TRUE(read->ChecksumMatches(kSalt));
  EXPECT_FALSE(read->ChecksumMatches("zzzzzzz"));
  // ChecksumMatches computes the digest from the current members, so a value changed after reading
  // no longer fits the received cs.
  read->timestamp = "1";
  EXPECT_FALSE(read->ChecksumMatches(kSalt));
}

TEST(Checksum, NonCanonicalFieldsAreRejected) {
  PasskeyRequest login{"a@b.co", "pk", kDevice, 2, ""};
  Form f = login.ToForm(kSalt);
  // Only the plain decimal spelling of a number is accepted. FromForm is given no salt, so the
  // refusal comes from reading the field and not from the cs that was copied along from app 2.
  for (const char* app : {"02", "+2", " 2", "2.0", "", "x", "99999999999"}) {
    Form g;
    for (auto& [n, v] : f.Fields()) g.Add(n, n == "app" ? std::string(app) : v);
    EXPECT_FALSE(PasskeyRequest::FromForm(g).has_value()) << app;
  }
  Form reg;
  reg.Add("mail", "a@b.co");
  reg.Add("accepts_privacy", "True");
  reg.Add("cs", "x");
  EXPECT_FALSE(RegisterRequest::FromForm(reg).has_value());
  Form missing;
  missing.Add("mail", "a@b.co");
  // With cs and lang both absent the result is empty, not a request with blank members.
  EXPECT_FALSE(MailRequest::FromForm(missing).has_value());
}

TEST(Checksum, SignedRepliesVerifyOnlyForTheirDevice) {
  // The reply goes through its JSON text first, so the check runs on what a client would parse.
  auto login = AccountReply::Parse(AccountReply::LoginOk(kDevice, kSalt).ToJson());
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->IsSignedLoginFor(kDevice, kSalt));
  EXPECT_FALSE(login->IsSignedLoginFor(Checksum::DeviceId("other"), kSalt));

  auto update = ProgressReply::Parse(ProgressReply::Update("{\"stars\":1}", "17", kDevice, kSalt).ToJson());
  ASSERT_TRUE(update);
  // The receiver supplies its own device id for the check, which is why a reply signed for one
  // device does not verify on another.
  EXPECT_EQ(update->cs, Hash::Sha1Hex("{\"stars\":1}17" + kDevice + "abcdefg"));
  EXPECT_TRUE(update->IsSignedUpdateFor(kDevice, kSalt));
  update->timestamp = "18";
  EXPECT_FALSE(update->IsSignedUpdateFor(kDevice, kSalt));
}

TEST(Replies, AbsentFieldsReadEmptyAndResultIsExact) {
  auto r = AccountReply::Parse(R"({"result":"ok"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, "ok");
  EXPECT_EQ(r->passkey, "");
  EXPECT_EQ(r->cs, "");
  // An unknown key is ignored, a passkey of the wrong type reads as empty, and the result keeps
  // its case, so "OK" is not "ok".
  auto upper = AccountReply::Parse(R"({"result":"OK","extra":5,"passkey":7})");
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->result, "OK");
  EXPECT_EQ(upper->passkey, "");
  EXPECT_FALSE(AccountReply::Parse("not json"));
  // Valid JSON is not enough: the top level has to be an object.
  EXPECT_FALSE(AccountReply::Parse("[1]"));
  EXPECT_FALSE(ProgressReply::Parse(""));
}
