// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdManager.h"

#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {

using platform::AdNetwork;

// A network the test drives by hand: it records every request and finishes loads on demand.
struct FakeNetwork : platform::AdNetworkBackend {
  // Loading only records the request. The creative arrives when the test calls FinishBannerLoad,
  // and `shown` is plain state that a test may also set directly.
  struct Banner : platform::BannerAd {
    FakeNetwork* net;
    bool shown = false;
    explicit Banner(FakeNetwork* n) : net(n) {}
    void Load(const platform::AdRequest& r) override { net->requests.push_back({"banner", r}); }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    bool IsShown() const override { return shown; }
  };
  struct Interstitial : platform::InterstitialAd {
    FakeNetwork* net;
    bool loaded = false, showing = false;
    explicit Interstitial(FakeNetwork* n) : net(n) {}
    // The pointer is cleared only when it still names this ad. If a newer interstitial was created
    // before the old one died, `current` keeps pointing at the newer one.
    ~Interstitial() override {
      if (net->current == this) net->current = nullptr;
    }
    void Load(const platform::AdRequest& r) override { net->requests.push_back({"interstitial", r}); }
    bool IsLoaded() const override { return loaded; }
    // A call before the load has finished changes nothing and is not counted. OnOpening runs
    // inside Show, so its effect on the game can be checked as soon as the call returns.
    void Show() override {
      if (!loaded) return;
      showing = true;
      ++net->interstitialsShown;
      if (OnOpening) OnOpening();
    }
  };
  struct Request {
    std::string format;
    platform::AdRequest request;
  };

  std::string Name() const override { return "fake"; }
  void Initialize(const platform::AdRequestConfiguration& c) override { config = c; }
  std::unique_ptr<platform::BannerAd> CreateBanner(const std::string& unit) override {
    ++bannersCreated;
    bannerUnit = unit;
    // The caller owns the ad; `banner` is a plain pointer kept for the test and is valid only
    // while that owner keeps the ad alive.
    auto b = std::make_unique<Banner>(this);
    banner = b.get();
    return b;
  }
  // Each new interstitial replaces `current`, so FinishInterstitialLoad acts on the latest one. A
  // test that needs an earlier ad must keep its own pointer.
  std::unique_ptr<platform::InterstitialAd> CreateInterstitial(const std::string& unit) override {
    interstitialUnit = unit;
    auto i = std::make_unique<Interstitial>(this);
    current = i.get();
    return i;
  }
  void FinishInterstitialLoad() {
    // This is set before the callback because a listener may call Show from within OnLoaded, and
    // Show returns early while `loaded` is false.
    current->loaded = true;
    if (current->OnLoaded) current->OnLoaded();
  }
  void FinishBannerLoad() {
    if (banner->OnLoaded) banner->OnLoaded();
  }

  platform::AdRequestConfiguration config;
  std::vector<Request> requests;
  std::string bannerUnit, interstitialUnit;
  int bannersCreated = 0, interstitialsShown = 0;
  Banner* banner = nullptr;
  Interstitial* current = nullptr;
};

class AdManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeNetwork>();
    // The pointer is taken before the move, since AdNetwork::Use receives the ownership. It must
    // not be used after TearDown replaces the network.
    net = fake.get();
    AdNetwork::Use(std::move(fake));
    listener = platform::Log::AddListener([this](const platform::LogLine& l) { lines.push_back(l.text); });
    engine_ = std::make_unique<platform::Engine>();
    engine_->RegisterScene("Ads", [](platform::Scene&) {});
    engine_->LoadSceneNow("Ads");
  }
  void TearDown() override {
    engine_.reset();  // the ads go before the network that made them
    platform::Log::RemoveListener(listener);
    // The time scale is global and an open interstitial sets it to 0, so a test that ends with one
    // showing would leave the next test with stopped time.
    platform::Time::SetTimeScale(1);
    AdNetwork::Use(nullptr);
  }
  // The unit names and both switches are filled in before the step, because the manager's first
  // frame already creates the banner from them. Changing them on the returned manager is too late
  // for that set-up.
  AdManager& Make(bool banners = true, bool interstitials = true) {
    auto& o = engine_->activeScene().CreateObject("AdManager");
    AdManager& m = o.AddComponent<AdManager>();
    m.adsSettings.AndroidBannerId = "unit/banner";
    m.adsSettings.AndroidInterstitialId = "unit/inter";
    m._enableBanners = banners;
    m._enableInterstitials = interstitials;
    engine_->Step(0.02f);  // its first frame sets the network up
    return m;
  }
  // Compares whole lines, so the expected text must match exactly, including any prefix such as
  // "AdManager: ".
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }

  std::unique_ptr<platform::Engine> engine_;
  FakeNetwork* net = nullptr;
  std::vector<std::string> lines;
  int listener = 0;
};

TEST_F(AdManagerTest, EveryRequestIsChildDirectedWithTheRdpExtra) {
  AdManager& m = Make();
  // Passing false asks for the load alone; the request is recorded at once, without the fake ever
  // finishing it.
  m.RequestInterstitial(false);
  EXPECT_TRUE(net->config.childDirected);
  ASSERT_EQ(net->requests.size(), 2u);  // the hidden banner at set-up, the interstitial
  for (const auto& r : net->requests) {
    ASSERT_EQ(r.request.extras.size(), 1u) << r.format;
    EXPECT_EQ(r.request.extras[0], std::make_pair(std::string("rdp"), std::string("1")));
  }
  EXPECT_EQ(net->bannerUnit, "unit/banner");
  EXPECT_EQ(net->interstitialUnit, "unit/inter");
}

TEST_F(AdManagerTest, ABannerThatArrivesLateObeysTheLastShowOrHide) {
  struct Case {
    std::vector<bool> calls;  // true show, false hide, before the creative arrives
    bool shown;
  };
  // The four cases cover no call, a show, a show then a hide, and a hide then a show. For {true,
  // false} the view is forced to shown beforehand, and the arrival has to turn it back to hidden.
  for (const Case& c : {Case{{}, false}, Case{{true}, true}, Case{{true, false}, false}, Case{{false, true}, true}}) {
    AdManager& m = Make();
    for (bool show : c.calls) show ? m.ShowBanner() : m.HideBanner();
    net->banner->shown = !c.shown;  // whatever the view did meanwhile, the arrival decides
    net->FinishBannerLoad();
    EXPECT_EQ(net->banner->shown, c.shown) << c.calls.size();
    platform::Object::Destroy(&m.gameObject());
    // The step completes the destruction. Without it the next Make would add a second manager
    // beside a living one, and a later copy removes itself.
    engine_->Step(0.02f);
  }
}

TEST_F(AdManagerTest, SwitchedOffBannersAndInterstitialsAskForNothing) {
  AdManager& m = Make(false, false);
  EXPECT_EQ(net->bannersCreated, 0);
  m.ShowBanner();
  m.HideBanner();
  // With banners switched off, showing and hiding must be harmless: each call only logs that there
  // is no banner to act on.
  EXPECT_TRUE(Logged("No hay una instancia de bannerview que mostrar"));
  EXPECT_TRUE(Logged("No hay una instancia de bannerview que ocultar"));
  m.RequestInterstitial(true);
  EXPECT_TRUE(net->requests.empty());
  EXPECT_FALSE(m.hasInterstitial());
}

TEST_F(AdManagerTest, AskedToShowAtOnceItShowsWhenLoadedAndStopsGameTimeUntilClosed) {
  AdManager& m = Make();
  m.RequestInterstitial(true);
  // Asking to show at once cannot show anything yet, as the load is still open; the count moves to
  // 1 only after FinishInterstitialLoad.
  EXPECT_EQ(net->interstitialsShown, 0);
  net->FinishInterstitialLoad();
  EXPECT_EQ(net->interstitialsShown, 1);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0);
  // The fake never closes an ad by itself, so the test plays the user closing it by calling the
  // manager's handler.
  net->current->OnClosed();
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(m.hasInterstitial()) << "an interstitial is used once";
  engine_->Step(0.02f);
  m.RequestInterstitial(false);
  EXPECT_TRUE(m.hasInterstitial()) << "the next request makes a new one";
}

TEST_F(AdManagerTest, ASecondRequestWhileTheFirstLoadsDoesNotMakeItShowLater) {
  AdManager& m = Make();
  m.RequestInterstitial(false);
  // Drops the lines of the first request, so the three messages checked below can only come from
  // the second one.
  lines.clear();
  m.RequestInterstitial(true);
  EXPECT_TRUE(Logged("AdManager: an interstitial was already loaded"));
  EXPECT_TRUE(Logged("AdManager: trying to show interstitial"));
  EXPECT_TRUE(Logged("AdManager: no interstitial loaded"));
  // Had the second request left a pending show behind, this load would trigger it and the count
  // would become 1.
  net->FinishInterstitialLoad();
  EXPECT_EQ(net->interstitialsShown, 0) << "the pending flag is set only when an interstitial is made";
}

TEST_F(AdManagerTest, AFailedLoadIsForgottenAndALateNotificationOfItChangesNothing) {
  AdManager& m = Make();
  m.RequestInterstitial(true);
  // Kept separately because `current` goes null when the ad is destroyed, and the failed ad is
  // called once more below.
  FakeNetwork::Interstitial* first = net->current;
  first->OnFailedToLoad("no fill");
  EXPECT_TRUE(Logged("AdManager: OnInterstitialFailedToLoad (no fill)"));
  EXPECT_FALSE(m.hasInterstitial());
  // The dead ad still exists until the next frame; whatever it says now is ignored.
  first->OnOpening();
  // A live ad's OnOpening would set the scale to 0, so a value of 1 shows that the manager no
  // longer listens to this one.
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
  engine_->Step(0.02f);
}

TEST_F(AdManagerTest, ALaterCopyRemovesItself) {
  AdManager& first = Make();
  auto& o = engine_->activeScene().CreateObject("AdManager2");
  o.AddComponent<AdManager>();
  engine_->Step(0.02f);
  EXPECT_EQ(AdManager::Instance(), &first);
  EXPECT_EQ(platform::Object::Find("AdManager2"), nullptr);
  // The copy must go before it sets up ads of its own; a second banner here would mean that it had
  // reached the network.
  EXPECT_EQ(net->bannersCreated, 1);
}

}  // namespace
}  // namespace kelvora
