// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that talks to the ad network: a banner at the bottom of the screen, shown and
// hidden by the forest menu, and full-screen interstitials loaded and shown when a scene asks.
// Every request is child-directed and carries the extra "rdp" = "1". While an interstitial is
// open, game time stands still. One per run: it survives scene loads, and a later copy removes
// itself.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class BannerAd;
class InterstitialAd;
struct AdRequest;
}  // namespace kelvora::platform

namespace kelvora {

class AdManager : public platform::Component {
public:
  AdManager();
  ~AdManager() override;

  static AdManager* Instance() { return s_adManager.Get(); }

  AdsSettings adsSettings;
  bool _enableInterstitials = true;
  bool _enableBanners = true;

  std::string currentBannerID, currentInterstitialID;
  bool showInterstitialPending = false;

  void initializeAdmob();
  void setIDFromCurrentPlatform();
  void RequestBannerAndHideIt();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void RequestInterstitial(bool showAdImmediately);
  void ShowInterstitial();

  bool bannerVisible() const { return _bannerVisible; }
  bool hasBannerView() const { return bannerView != nullptr; }
  bool hasInterstitial() const { return interstitial != nullptr; }

  /// The request every ad is loaded with: the one extra "rdp" = "1".
  static platform::AdRequest BuildRequest();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void OnBannerReceived();
  void OnInterstitialLoaded();
  void OnInterstitialFailedToLoad(const std::string& message);
  void OnInterstitialOpened();
  void OnInterstitialEnd();
  void OnInterstitialClicked();
  void DestroyInterstitial();

  static platform::Ref<AdManager> s_adManager;
  bool _bannerVisible = false;
  bool duplicate_ = false;
  std::unique_ptr<platform::BannerAd> bannerView;
  std::unique_ptr<platform::InterstitialAd> interstitial;
  std::vector<std::unique_ptr<platform::InterstitialAd>> retired_;
  int interstitialGen_ = 0;
};

}  // namespace kelvora
