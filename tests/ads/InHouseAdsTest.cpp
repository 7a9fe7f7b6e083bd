// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ads/InHouseAdDisplayer.h"
#include "ads/InHouseAdsData.h"
#include "core/EnlaceExterno.h"
#include "platform/base/Settings.h"
#include "platform/scene/Random.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

// Checks in-house ads first as plain data and then on screen. The data tests give JSON text and
// hand-built lists to InHouseAdsData, looking at what parses, the order of showing and the chance.
// The fixture tests set ads.base_url to a running server or to a closed port, step frames until a
// picture has loaded or clearly will not, and then follow DisplayAd through to the caller's
// action. Opened links are recorded by UrlOpener, whose state is shared, so recording is switched
// on and cleared before each fixture test and off after it.
TEST(InHouseAdsData, ReadsTheListOrSaysWhyNot) {
  struct Case {
    const char* json;
    bool ok;
    std::size_t ads;
  };
  const Case cases[] = {
      {R"({"percentageToDisplay":0.5,"ads":[{"imageURL":"http://a/1.png","clickedLinkURL":"https://s/1"}]})", true, 1},
      {R"({"percentageToDisplay":0.5})", true, 0},  // no "ads": an empty list
      {R"({"ads":[{"clickedLinkURL":"https://s/1"}]})", true, 0},  // no picture: left out
      {R"j({"ads":[{"imageURL":"http://a/1.png","clickedLinkURL":"javascript:alert(1)"}]})j", true, 0},
      {R"({"ads":[{"imageURL":"http://a/1.png","clickedLinkURL":"file:///etc/passwd"}]})", true, 0},
      {R"({"percentageToDisplay":1.5,"ads":[]})", false, 0},
      {R"({"percentageToDisplay":-0.1})", false, 0},
      {R"({"percentageToDisplay":"half"})", false, 0},
      {R"({"ads":{"imageURL":"x"}})", false, 0},
      {R"([1,2,3])", false, 0},
      {"<html>busy</html>", false, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto d = InHouseAdsData::Parse(c.json, &error);
    EXPECT_EQ(d.has_value(), c.ok) << c.json;
    if (d) {
      EXPECT_EQ(d->ads.size(), c.ads) << c.json;
    } else {
      EXPECT_FALSE(error.empty()) << c.json;
    }
  }
}

TEST(InHouseAdsData, ShowsInTurnAndWrapsAroundByChance) {
  InHouseAdsData d;
  EXPECT_FALSE(d.ShouldDisplayAdNowRandomize()) << "no ads, whatever the chance";
  d.percentageToDisplay = 1;
  EXPECT_FALSE(d.ShouldDisplayAdNowRandomize());
  d.ads = {{"1", "https://1"}, {"2", "https://2"}, {"3", "https://3"}};
  std::string shown;
  // Seven turns over three ads go round twice and begin a third round. GetAdToShown is read before
  // MarkAdAsShown moves the turn on, so the first ad comes out first.
  for (int i = 0; i < 7; ++i) {
    shown += d.GetAdToShown()->imageURL;
    d.MarkAdAsShown();
  }
  EXPECT_EQ(shown, "1231231");
  // A fixed seed makes the draws below the same on each run.
  platform::Random::SeedForTests(7);
  int yes1 = 0, yes0 = 0;
  for (int i = 0; i < 1000; ++i) {
    d.percentageToDisplay = 1;
    yes1 += d.ShouldDisplayAdNowRandomize();
    d.percentageToDisplay = 0;
    yes0 += d.ShouldDisplayAdNowRandomize();
  }
  EXPECT_EQ(yes1, 1000);
  EXPECT_LE(yes0, 2) << "practically never";
}

// Against a real kelvora-server: the list, the pictures, showing, installing and closing.
class InHouseAdsServer : public online_testing::OnlineFixture {
protected:
  InHouseAdsServer() {
    server_ = std::make_unique<online_testing::ServerProcess>(dir_.Path());
    platform::UrlOpener::SetRecording(true);
    platform::UrlOpener::ClearOpened();
  }
  // Runs before the base fixture's destructor, so the server process ends while the engine is
  // still there.
  ~InHouseAdsServer() override {
    platform::UrlOpener::SetRecording(false);
    server_.reset();
  }
  InHouseAdDisplayer& Displayer(const std::string& base) {
    // Set before the component is added, so the displayer cannot start out with another address.
    platform::Settings::Set("ads.base_url", base);
    auto& o = engine.activeScene().CreateObject("InHouseAdDisplayer");
    auto& d = o.AddComponent<InHouseAdDisplayer>();
    auto& view = engine.activeScene().CreateObject("InHouseAdView", &o);
    d.adViewGO = &view;
    d.adRawImage = &view.AddComponent<platform::Image>();
    return d;
  }

  // Declared before server_, so it is destroyed after it: the data folder outlasts the process
  // working in it.
  const kelvora::testing::TempFolder dir_;
  std::unique_ptr<online_testing::ServerProcess> server_;
};

TEST_F(InHouseAdsServer, ShowsTheLoadedAdAndRunsTheCallersActionOnceOnClose) {
  ASSERT_NE(server_->Port(), 0) << server_->Log();
  InHouseAdDisplayer& d = Displayer(server_->BaseUrl());
  ASSERT_TRUE(StepUntil([&] { return d.isAdLoaded; })) << server_->Log();
  ASSERT_TRUE(d.inHouseAdsData);
  // The check for a different second picture further down needs at least two ads in the list.
  EXPECT_GT(d.inHouseAdsData->ads.size(), 1u);
  EXPECT_FALSE(d.adViewGO->activeSelf());
  // A copy, because currentInHouseAd has moved on to another ad by the time it is compared.
  const std::string first = d.currentInHouseAd->imageURL;

  int closed = 0;
  InHouseAdDisplayer::DisplayAd([&] { ++closed; });
  StepFrames(1);
  EXPECT_TRUE(d.adViewGO->activeSelf());
  EXPECT_EQ(closed, 0) << "the caller waits for the close";
  // The store opens only past the grown-ups' gate (here one that passes once asked).
  std::vector<MotivoEnlace> asked;
  std::function<void()> pass;
  EnlaceExterno::ControlParental.Connect([&](MotivoEnlace m, std::function<void()> alPasar) {
    asked.push_back(m);
    pass = std::move(alPasar);
    return true;
  });
  // Installing closes the ad and runs the caller's action at once, without waiting for the gate;
  // the link stays unopened until pass is called.
  d.B_Install();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(d.adViewGO->activeSelf());
  EXPECT_EQ(asked, std::vector<MotivoEnlace>{MotivoEnlace::Anuncio});
  EXPECT_TRUE(platform::UrlOpener::Opened().empty());
  ASSERT_TRUE(pass);
  pass();
  // The handler refers to asked and pass, which are locals here, so it must not stay connected
  // beyond them.
  EnlaceExterno::ControlParental.Disconnect();
  ASSERT_EQ(platform::UrlOpener::Opened().size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(platform::UrlOpener::Opened()[0].rfind("https://", 0), 0u);
  // The next picture is on its way: the second ad, not the first again.
  ASSERT_TRUE(StepUntil([&] { return d.isAdLoaded; }));
  EXPECT_NE(d.currentInHouseAd->imageURL, first);
  // A few more frames, in case loading the next ad should run the old action a second time.
  StepFrames(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(InHouseAdsServer, WithoutAPictureTheCallerGoesOnAtOnceAndWithoutAServerNothingShows) {
  // Nothing listens there: no list, no ad, and the caller is never held up.
  InHouseAdDisplayer& d = Displayer("http://127.0.0.1:" + std::to_string(test_support::ClosedPort()));
  StepFrames(20);
  EXPECT_FALSE(InHouseAdDisplayer::ShouldDisplayAdNow());
  int closed = 0;
  InHouseAdDisplayer::DisplayAd([&] { ++closed; });
  StepFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(d.adViewGO->activeSelf());
}

}  // namespace
}  // namespace kelvora
