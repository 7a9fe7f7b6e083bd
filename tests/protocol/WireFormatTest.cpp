// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/protocol/AdList.h"
#include "online/protocol/CodeMail.h"
#include "online/protocol/FieldCheck.h"
#include "online/protocol/FileTime.h"
#include "online/protocol/Form.h"
#include "online/protocol/ProgressRecord.h"

using namespace kelvora::protocol;

// Pins down the text formats of the protocol: URL-encoded forms, the shapes of single fields,
// progress records and ad lists as JSON, codes in mails, and file times. The parsers return an
// optional that is empty for malformed input, and several are fed what the matching writer
// produced. Progress records have two readers, a strict one that wants exact types and list
// lengths and a lenient one that accepts lists of other lengths.
TEST(Form, KeepsOrderAndEncodesLikeAnHtmlForm) {
  Form f;
  f.Add("mail", "a b+c@d.e");
  f.Add("cs", "x");
  f.Add("app", 2LL);
  f.Add("lang", "ñ&=");
  // A space becomes + and a real plus becomes %2B, so decoding can tell them apart. Other
  // characters are escaped byte by byte: ñ is C3 B1 in UTF-8 and gives %C3%B1.
  EXPECT_EQ(f.Encode(), "mail=a+b%2Bc%40d.e&cs=x&app=2&lang=%C3%B1%26%3D");
  auto back = Form::Decode(f.Encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Fields(), f.Fields());
  // Encode writes upper-case hex digits, but lower-case ones are read as well.
  auto lower = Form::Decode("a=%c3%b1&b=");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->Get("a"), "ñ");
  // Find tells a field that is present but empty from one that is absent.
  EXPECT_EQ(lower->Find("b"), std::optional<std::string_view>(""));
  EXPECT_FALSE(lower->Find("c"));
}

TEST(Form, RejectsMalformedBodies) {
  // In turn: escapes cut short or not hex, a piece without an equals sign, an empty name, a
  // repeated name, and a broken escape in a name. Refusing repeats leaves one value per name to
  // look up.
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "novalue", "=x", "a=1&a=2", "%=1"})
    EXPECT_FALSE(Form::Decode(bad).has_value()) << bad;
  EXPECT_TRUE(Form::Decode("").has_value());
  // Empty pieces between ampersands are skipped, not treated as fields without a name.
  EXPECT_TRUE(Form::Decode("a=1&&b=2").has_value());
}

TEST(FieldCheck, Utf8) {
  EXPECT_TRUE(FieldCheck::IsUtf8("plain ñ 漢字 \xF0\x9F\x98\x80"));
  // A truncated sequence, an overlong slash, a UTF-16 surrogate, a code point above U+10FFFF, a
  // byte that never occurs in UTF-8, and a continuation byte without a lead.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"})
    EXPECT_FALSE(FieldCheck::IsUtf8(bad)) << bad;
}

TEST(FieldCheck, Shapes) {
  EXPECT_TRUE(FieldCheck::IsMailAddress("kid@example.org"));
  EXPECT_TRUE(FieldCheck::IsMailAddress("ñandú@correo.es"));
  // Dots may not touch either end of the domain. The address with line breaks matters because in a
  // mail header they would begin a new header line.
  for (const char* bad : {"", "a@b", "@b.co", "a@.co", "a@b.co.", "a b@c.de", "a@b@c.de",
                          "a@b.co\r\nBcc: x@y.z", "x'; DROP TABLE accounts;--"})
    EXPECT_FALSE(FieldCheck::IsMailAddress(bad)) << bad;
  EXPECT_TRUE(FieldCheck::IsDeviceId(std::string(40, 'a')));
  EXPECT_FALSE(FieldCheck::IsDeviceId(std::string(40, 'A')));
  EXPECT_FALSE(FieldCheck::IsDeviceId(std::string(39, 'a')));
  // Codes are text, so a leading zero counts as one of the six digits.
  EXPECT_TRUE(FieldCheck::IsCode("012345"));
  for (const char* bad : {"12345", "1234567", "12345a", " 12345"}) EXPECT_FALSE(FieldCheck::IsCode(bad));
  EXPECT_EQ(FieldCheck::ParseDecimal("-42"), -42);
  EXPECT_EQ(FieldCheck::ParseDecimal("9223372036854775807"), INT64_MAX);
  // One more than the largest 64-bit value is refused and does not wrap around or stop at the
  // limit.
  EXPECT_FALSE(FieldCheck::ParseDecimal("9223372036854775808"));
  EXPECT_FALSE(FieldCheck::ParseDecimal("1e5"));
  EXPECT_FALSE(FieldCheck::ParseDecimal("-"));
}

TEST(ProgressRecord, CompactJsonInWireOrder) {
  ProgressRecord r;
  r.stars = 12;
  // A default record already has its lists at full length, so these elements can be assigned
  // without growing them.
  r.witchStatus[5] = 3;
  r.minigame[1] = true;
  // The exact text matters because the request checksum covers it. A default nlohmann::json object
  // would sort the keys by name, which is not the order expected here.
  EXPECT_EQ(r.ToJson(),
            R"({"stars":12,"age":0,"mode":0,"witchStatus":[1,1,1,1,1,3],)"
            R"("witchScore":[0,0,0,0,0,0],"minigame":[false,true,false,false]})");
  EXPECT_EQ(ProgressRecord::ParseStrict(r.ToJson()), r);
}

TEST(ProgressRecord, StrictCheckRejectsWhatIsNotARecord) {
  const char* full = R"({"stars":1,"age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})";
  // The unchanged record has to pass first, so that the variants below, which each alter one value
  // of it, fail because of that value.
  ASSERT_TRUE(ProgressRecord::ParseStrict(full));
  const char* bad[] = {
      "", "null", "[]", "{", "{\"stars\":1}",
      R"({"stars":-1,"age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})",
      R"({"stars":1.5,"age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})",
      R"({"stars":"1","age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})",
      R"({"stars":1,"age":4,"mode":1,"witchStatus":[1,2,3,4,5],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})",
      R"({"stars":1,"age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[1,0,0,0]})",
      R"({"stars":4294967296,"age":4,"mode":1,"witchStatus":[1,2,3,4,5,6],"witchScore":[0,0,0,0,0,0],"minigame":[true,false,false,false]})",
      "{\"stars\":\"\xC3\x28\"}",
  };
  // Among the altered values, 4294967296 is 2 to the power of 32 and does not fit a 32-bit
  // integer, and 1 and 0 do not pass for true and false.
  for (const char* text : bad) EXPECT_FALSE(ProgressRecord::ParseStrict(text)) << text;
}

TEST(ProgressRecord, LenientKeepsShortListsButWantsEveryKey) {
  auto r = ProgressRecord::ParseLenient(
      R"({"stars":5,"age":4,"mode":1,"witchStatus":[2,3],"witchScore":[],"minigame":[true,true,true,true,true]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 5);
  EXPECT_EQ(r->age, 4);
  // Short lists are kept as they came, without padding to six entries.
  EXPECT_EQ(r->witchStatus, (std::vector<std::int32_t>{2, 3}));
  EXPECT_TRUE(r->witchScore.empty());
  // Five flags were given; those past the fourth are dropped.
  EXPECT_EQ(r->minigame.size(), 4u);
  EXPECT_FALSE(ProgressRecord::ParseLenient(R"({"stars":"x"})"));
  // A key left out would write its default over what the child has: the copy is incomplete.
  const std::string whole = R"({"stars":5,"age":4,"mode":1,"witchStatus":[2],"witchScore":[9],"minigame":[true]})";
  for (const char* key : {"stars", "age", "mode", "witchStatus", "witchScore", "minigame"}) {
    // Parsed anew in each round, so exactly one key is missing at a time.
    auto j = nlohmann::json::parse(whole);
    j.erase(key);
    EXPECT_FALSE(ProgressRecord::ParseLenient(j.dump())) << key;
  }
}

TEST(CodeMail, TheCodeIsReadFromTheBodyWhateverTheLineEnds) {
  struct Case {
    const char* mail;
    std::optional<std::string> code;
  };
  // The recipient address holds six digits of its own, so a search that did not skip the headers
  // would return 123456. The headers may end with either kind of line break, or a mix. A code is a
  // run of exactly six digits, so 1234567 yields nothing, and text without a blank line is
  // searched as a body.
  const Case cases[] = {
      {"To: ana123456@example.org\r\nSubject: Code\r\n\r\nYour code: 654321\r\n", "654321"},
      {"To: ana123456@example.org\nSubject: Code\n\nYour code: 654321\n", "654321"},
      {"To: ana123456@example.org\nSubject: Code\r\n\nYour code: 654321\n", "654321"},
      {"To: a@b.org\n\nOrder 1234567, code 111222 today", "111222"},
      {"To: ana123456@example.org\n\nNo code here\n", std::nullopt},
      {"Your code: 987654", "987654"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeInMail(c.mail), c.code) << c.mail;
}

TEST(FileTime, ConvertsAroundTheUnixEpoch) {
  EXPECT_EQ(FileTime::FromUnixSeconds(0), 116444736000000000LL);
  EXPECT_EQ(FileTime::ToUnixSeconds(FileTime::FromUnixSeconds(1700000000)), 1700000000);
  auto now = std::chrono::system_clock::now();
  auto ft = FileTime::FromSystemTime(now);
  auto back = FileTime::ToSystemTime(ft);
  // A file time counts 100 ns ticks, so finer parts of the system clock are lost on the way and
  // exact equality cannot be expected.
  EXPECT_LT(std::chrono::abs(back - now), std::chrono::microseconds(1));
  // Surrounding white space is accepted, while a minus sign or trailing letters are not.
  EXPECT_EQ(FileTime::Parse(" 133000000000000000\n"), 133000000000000000LL);
  EXPECT_FALSE(FileTime::Parse("-5"));
  EXPECT_FALSE(FileTime::Parse("12abc"));
  EXPECT_FALSE(FileTime::Parse(""));
}

TEST(AdList, RoundTripsAndChecksTypes) {
  AdList list{0.25, {{"http://h/p/a.svg", "https://store/a"}, {"http://h/p/b.svg", "https://store/b"}}};
  auto back = AdList::Parse(list.ToJson());
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->percentageToDisplay, 0.25);
  EXPECT_EQ(back->ads, list.ads);
  // A missing ads key reads as an empty list, and a whole number is accepted for the percentage.
  auto empty = AdList::Parse(R"({"percentageToDisplay":1})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->ads.empty());
  EXPECT_FALSE(AdList::Parse(R"({"ads":{}})"));
  EXPECT_FALSE(AdList::Parse("<xml/>"));
}
