// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ads/AdNetwork.h"

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Holds the ad backend in use and passes the game's calls on to it, with a null backend in place
// until another is set. The backend, the configuration and the two counters live in one static
// state shared by the AdNetwork methods. Use has to come before Initialize, because a backend put
// in later isn't handed the stored configuration.
class NullBanner : public BannerAd {
public:
  void Load(const AdRequest&) override {}
  void Show() override {}
  void Hide() override {}
  bool IsShown() const override { return false; }
};

class NullInterstitial : public InterstitialAd {
public:
  void Load(const AdRequest&) override {
    // The failure is reported inside the Load call itself, so OnFailedToLoad has to be set before
    // Load or it goes unheard.
    if (OnFailedToLoad) OnFailedToLoad("no ad network");
  }
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NullNetwork : public AdNetworkBackend {
public:
  std::string Name() const override { return "none"; }
  void Initialize(const AdRequestConfiguration&) override {
    Log::Info("AdNetwork: no ad network set; no ads are shown");
  }
  std::unique_ptr<BannerAd> CreateBanner(const std::string&) override { return std::make_unique<NullBanner>(); }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
    return std::make_unique<NullInterstitial>();
  }
};

struct State {
  // Never null: it starts as the null network and Use swaps nullptr for a new one, which is why
  // Backend can dereference it without a test.
  std::unique_ptr<AdNetworkBackend> backend = MakeNullAdNetwork();
  AdRequestConfiguration configuration;
  int banners = 0;
  int interstitials = 0;
};

State& S() {
  // Built on the first call, so it doesn't depend on the order in which static objects are
  // initialised.
  static State s;
  return s;
}

}  // namespace

std::unique_ptr<AdNetworkBackend> MakeNullAdNetwork() { return std::make_unique<NullNetwork>(); }

void AdNetwork::Use(std::unique_ptr<AdNetworkBackend> backend) {
  S().backend = backend ? std::move(backend) : MakeNullAdNetwork();
}

AdNetworkBackend& AdNetwork::Backend() { return *S().backend; }

void AdNetwork::Initialize(const AdRequestConfiguration& configuration) {
  // Stored first, so a backend that reads Configuration during its own Initialize already sees the
  // new values.
  S().configuration = configuration;
  S().backend->Initialize(configuration);
}

const AdRequestConfiguration& AdNetwork::Configuration() { return S().configuration; }

std::unique_ptr<BannerAd> AdNetwork::CreateBanner(const std::string& unitId) {
  return S().backend->CreateBanner(unitId);
}

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unitId) {
  return S().backend->CreateInterstitial(unitId);
}

void AdNetwork::CountBannerShown() { ++S().banners; }
void AdNetwork::CountInterstitialShown() { ++S().interstitials; }
int AdNetwork::BannersShown() { return S().banners; }
int AdNetwork::InterstitialsShown() { return S().interstitials; }
void AdNetwork::ResetCounts() {
  S().banners = 0;
  S().interstitials = 0;
}

}  // namespace kelvora::platform
