// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "platform/ads/AdNetwork.h"
#include "ads/ServerAdNetwork.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The ad manager on the Kelvora ad network, against a real kelvora-server.
class ServerAds : public online_testing::OnlineFixture {
protected:
  // The manager goes first, with a frame to finish its removal, while its network is still in
  // place. Time is set back to 1 because a test that stops with an interstitial open would leave
  // it at 0 for the next one.
  ~ServerAds() override {
    if (AdManager* m = AdManager::Instance()) platform::Object::Destroy(&m->gameObject());
    StepFrames(1);
    platform::AdNetwork::Use(nullptr);
    platform::Time::SetTimeScale(1);
  }
  // The network is in place and its counts are zeroed before the manager exists, so whatever it
  // shows counts from 0. The ids are filled in before the first frame runs.
  AdManager& Start(const std::string& base) {
    platform::AdNetwork::Use(MakeServerAdNetwork(base));
    platform::AdNetwork::ResetCounts();
    auto& m = engine.activeScene().CreateObject("AdManager").AddComponent<AdManager>();
    m.adsSettings.AndroidBannerId = "kelvora-local/banner";
    m.adsSettings.AndroidInterstitialId = "kelvora-local/interstitial";
    StepFrames(1);
    return m;
  }
};

TEST_F(ServerAds, ABannerAndAnInterstitialComeAndTheClosedAdGivesTimeBack) {
  const kelvora::testing::TempFolder dir;
  {
    online_testing::ServerProcess server(dir.Path());
    ASSERT_NE(server.Port(), 0) << server.Log();
    AdManager& m = Start(server.BaseUrl());
    m.ShowBanner();
    ASSERT_TRUE(StepUntil([] { return platform::AdNetwork::BannersShown() == 1; })) << server.Log();
    EXPECT_TRUE(platform::Object::Find(ad_overlay::kBanner));
    m.HideBanner();
    StepFrames(1);
    EXPECT_FALSE(platform::Object::Find(ad_overlay::kBanner)) << "hidden";

    // Scenes come and go between ads; the overlay goes on across them, the same objects.
    const platform::Ref<platform::Object> banner(platform::Object::FindIncludingInactive(ad_overlay::kBanner));
    // The Ref tells whether this very object is still alive, so after the scene change a new
    // banner of the same name would not pass for it.
    ASSERT_TRUE(banner);
    engine.LoadSceneNow("Online");
    StepFrames(2);
    EXPECT_TRUE(banner) << "the banner went with the scene";
    m.RequestInterstitial(true);
    ASSERT_TRUE(StepUntil([] { return platform::AdNetwork::InterstitialsShown() == 1; })) << server.Log();
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0) << "game time stands still under the ad";
    platform::Object* close = platform::Object::Find(ad_overlay::kClose);
    ASSERT_NE(close, nullptr);
    close->GetComponent<platform::Button>()->Click();
    StepFrames(2);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
    EXPECT_FALSE(platform::Object::Find(ad_overlay::kInterstitial));
    EXPECT_FALSE(m.hasInterstitial());

    // Every request the server saw was child-directed and carried rdp=1 (its log is flushed
    // a few times a second).
    auto count = [&](const std::string& text) {
      std::size_t n = 0;
      for (auto at = text.find(" request for unit "); at != std::string::npos; at = text.find(" request for unit ", at + 1)) ++n;
      return n;
    };
    // Waits for both requests, the banner's and the interstitial's, to reach the log before it is
    // copied and read line by line.
    ASSERT_TRUE(StepUntil([&] { return count(server.Log()) >= 2; }, std::chrono::seconds(5))) << server.Log();
    const std::string log = server.Log();
    std::size_t requests = 0;
    for (std::size_t at = log.find("Ads: "); at != std::string::npos; at = log.find("Ads: ", at + 1)) {
      // Cuts out the rest of the line from "Ads: " on, so the flags are looked for in the same
      // request and not in a later one.
      const std::string line = log.substr(at, log.find('\n', at) - at);
      if (line.find(" request for unit ") == std::string::npos) continue;
      ++requests;
      EXPECT_NE(line.find("child_directed=1, rdp=1"), std::string::npos) << line;
    }
    // Exactly one request for each ad: hiding the banner and changing the scene asked for nothing
    // more.
    EXPECT_EQ(requests, 2u);
  }
}

TEST_F(ServerAds, AServerThatAnswersNonsenseOrNothingShowsNoAdAndHoldsNothingUp) {
  test_support::LoopbackHttpServer garbage;  // 404 for the ad request
  // Two kinds of failure: a server that answers with an error, and a port where the connection
  // itself fails.
  for (const std::string& base : {garbage.Url(""), "http://127.0.0.1:" + std::to_string(test_support::ClosedPort())}) {
    AdManager& m = Start(base);
    m.ShowBanner();
    m.RequestInterstitial(true);
    ASSERT_TRUE(StepUntil([&] { return !m.hasInterstitial(); })) << base;
    // Extra frames give an ad that comes late the chance to show up in the counts.
    StepFrames(5);
    EXPECT_EQ(platform::AdNetwork::BannersShown(), 0);
    EXPECT_EQ(platform::AdNetwork::InterstitialsShown(), 0);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
    // Removed within the loop, with a frame to complete it, so the next address starts with a
    // manager of its own.
    platform::Object::Destroy(&m.gameObject());
    StepFrames(1);
  }
}

}  // namespace
}  // namespace kelvora
