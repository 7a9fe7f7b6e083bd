// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdManager.h"

#include "platform/ads/AdNetwork.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/services/RemoteSettings.h"

namespace kelvora {

using platform::Log;

// Runs one banner and at most one current interstitial over the ad network. Awake keeps a single
// instance, then Start initializes the network, settles the unit ids and requests a banner that
// stays hidden. An interstitial is created on request, reports back through callbacks tied to a
// generation number, and stops the clock from its opening to its end. Once finished or failed it
// moves to retired_, which Update empties.
platform::Ref<AdManager> AdManager::s_adManager;

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

platform::AdRequest AdManager::BuildRequest() {
  platform::AdRequest r;
  r.AddExtra("rdp", "1");
  return r;
}

void AdManager::Awake() {
  if (AdManager* other = s_adManager.Get(); other && other != this) {
    // Start and OnDestroy return early on this flag, so the copy neither initializes the network
    // again nor touches the time scale.
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  s_adManager = this;
  platform::Object::DontDestroyOnLoad(&gameObject());
  // Ids already set on the component win as a whole: with only a banner id present, the settings
  // are not read and the interstitial id stays empty.
  if (adsSettings.AndroidBannerId.empty() && adsSettings.AndroidInterstitialId.empty())
    adsSettings = AdsSettings::FromSettings();
}

void AdManager::Start() {
  if (duplicate_) return;
  initializeAdmob();
}

void AdManager::OnDestroy() {
  if (duplicate_) return;
  // An interstitial still open would leave the game's clock stopped.
  if (interstitial) platform::Time::SetTimeScale(1);
  interstitial.reset();
  bannerView.reset();
}

void AdManager::initializeAdmob() {
  platform::AdRequestConfiguration config;
  config.childDirected = true;
  config.pauseAppWhileFullScreen = true;
  platform::AdNetwork::Initialize(config);
  // The ids must be settled before the banner is requested, because CreateBanner takes
  // currentBannerID at that moment.
  setIDFromCurrentPlatform();
  RequestBannerAndHideIt();
}

void AdManager::setIDFromCurrentPlatform() {
  currentBannerID = platform::RemoteSettings::GetString("AdmobAndroidBannerId", adsSettings.AndroidBannerId);
  currentInterstitialID =
      platform::RemoteSettings::GetString("AdmobAndroidInterstitialId", adsSettings.AndroidInterstitialId);
}

void AdManager::RequestBannerAndHideIt() {
  _bannerVisible = false;
  if (!_enableBanners) return;
  RequestBanner();
  // RequestBanner has just made bannerView, so the hide reaches an instance; the picture may
  // arrive later, and OnBannerReceived then reads _bannerVisible.
  HideBanner();
}

void AdManager::RequestBanner() {
  if (!_enableBanners) return;
  // Assigning here destroys any former banner. OnLoaded is set before Load so that no notification
  // can come before there is a handler.
  bannerView = platform::AdNetwork::CreateBanner(currentBannerID);
  bannerView->OnLoaded = [this] { OnBannerReceived(); };
  bannerView->Load(BuildRequest());
}

void AdManager::OnBannerReceived() {
  if (!bannerView) return;
  // A banner that arrives late obeys the last show or hide request.
  if (_bannerVisible)
    bannerView->Show();
  else
    bannerView->Hide();
}

void AdManager::ShowBanner() {
  if (!bannerView) {
    Log::Info("No hay una instancia de bannerview que mostrar");
    return;
  }
  _bannerVisible = true;
  bannerView->Show();
}

void AdManager::HideBanner() {
  _bannerVisible = false;
  if (bannerView)
    bannerView->Hide();
  else
    Log::Info("No hay una instancia de bannerview que ocultar");
}

void AdManager::RequestInterstitial(bool showAdImmediately) {
  if (!_enableInterstitials) return;
  if (!interstitial) {
    Log::Info("AdManager: requesting interstitial to AdMob");
    showInterstitialPending = showAdImmediately;
    interstitial = platform::AdNetwork::CreateInterstitial(currentInterstitialID);
    // Each notification is for this ad only: once it is gone, a late one is ignored.
    const int gen = ++interstitialGen_;
    // The first ad captures 1, its removal moves the counter to 2 and the next ad captures 3, so a
    // late call from the first compares 1 with 3 and does nothing.
    auto mine = [this, gen] { return gen == interstitialGen_; };
    interstitial->OnLoaded = [this, mine] { if (mine()) OnInterstitialLoaded(); };
    interstitial->OnFailedToLoad = [this, mine](const std::string& m) { if (mine()) OnInterstitialFailedToLoad(m); };
    interstitial->OnOpening = [this, mine] { if (mine()) OnInterstitialOpened(); };
    interstitial->OnClosed = [this, mine] { if (mine()) OnInterstitialEnd(); };
    interstitial->OnPaid = [this, mine] { if (mine()) OnInterstitialClicked(); };
    interstitial->Load(BuildRequest());
    return;
  }
  Log::Info("AdManager: an interstitial was already loaded");
  if (showAdImmediately) ShowInterstitial();
}

void AdManager::ShowInterstitial() {
  Log::Info("AdManager: trying to show interstitial");
  if (!interstitial || !interstitial->IsLoaded()) {
    Log::Info("AdManager: no interstitial loaded");
    return;
  }
  Log::Info("AdManager: showing interstitial");
  showInterstitialPending = false;
  interstitial->Show();
}

void AdManager::OnInterstitialLoaded() {
  Log::Info("AdManager: OnInterstitialLoaded");
  if (showInterstitialPending) ShowInterstitial();
}

void AdManager::OnInterstitialFailedToLoad(const std::string& message) {
  Log::Info("AdManager: OnInterstitialFailedToLoad (" + message + ")");
  // With interstitial empty again, the next RequestInterstitial creates a new ad; nothing here
  // retries by itself.
  DestroyInterstitial();
}

void AdManager::OnInterstitialOpened() {
  Log::Info("AdManager: OnInterstitialOpened");
  platform::Time::SetTimeScale(0);
}

void AdManager::OnInterstitialEnd() {
  Log::Info("AdManager: OnInterstitialEnd");
  platform::Time::SetTimeScale(1);
  DestroyInterstitial();
}

void AdManager::OnInterstitialClicked() {
  Log::Info("AdManager: OnInterstitialClicked");
  platform::Time::SetTimeScale(1);
  DestroyInterstitial();
}

void AdManager::DestroyInterstitial() {
  // The network may be inside one of this ad's notifications: it is destroyed on the next frame.
  if (!interstitial) return;
  // Moving the counter on silences the ad's callbacks at once, while the object lives until
  // Update. The move below leaves interstitial null, so a new one may be requested in the same
  // frame.
  ++interstitialGen_;
  retired_.push_back(std::move(interstitial));
}

void AdManager::Update() { retired_.clear(); }

}  // namespace kelvora
