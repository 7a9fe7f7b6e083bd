// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ad network behind the game's ad adapter: a banner at the bottom of the screen and
// full-screen interstitials, every request built with named extras under a configuration that
// tags it as directed at children. The game reaches a network only through this interface; the
// backend is chosen at start-up: the Kelvora ad server (ads/ServerAdNetwork.h: creatives of our own,
// shown in an overlay kept across scenes) or none (nothing loads; each request says so in the
// log). A store SDK can take the place of either behind the same interface.
// Notifications arrive on the main thread, inside the frame. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvora::platform {

/// The named extras of one ad request, in order ("rdp" = "1").
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  AdRequest& AddExtra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

/// Set once, before the first request.
struct AdRequestConfiguration {
  /// Every request is marked as directed at children (no profiling, no personalised ads).
  bool childDirected = false;
  /// Full-screen ads pause the app while shown (the adapter stops game time itself).
  bool pauseAppWhileFullScreen = false;
};

/// A banner of adaptive width at the bottom of the screen; hidden until shown.
class BannerAd {
public:
  virtual ~BannerAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// On screen now (loaded and shown).
  virtual bool IsShown() const = 0;
  /// Runs when a creative has arrived (the banner keeps its shown or hidden state).
  std::function<void()> OnLoaded;
};

/// One full-screen ad: load, show once, then destroyed by its owner.
class InterstitialAd {
public:
  virtual ~InterstitialAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  /// Shows it when loaded (nothing otherwise).
  virtual void Show() = 0;
  std::function<void()> OnLoaded;
  std::function<void(const std::string& message)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void()> OnClosed;
  /// The player followed the ad (the ad is gone).
  std::function<void()> OnPaid;
};

class AdNetworkBackend {
public:
  virtual ~AdNetworkBackend() = default;
  /// For the log: "kelvora-server", "none", ...
  virtual std::string Name() const = 0;
  virtual void Initialize(const AdRequestConfiguration& configuration) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
};

/// The network in use. With none chosen, the null network.
class AdNetwork {
public:
  /// Takes `backend` for the rest of the run; nullptr returns to the null network.
  static void Use(std::unique_ptr<AdNetworkBackend> backend);
  static AdNetworkBackend& Backend();

  static void Initialize(const AdRequestConfiguration& configuration);
  static const AdRequestConfiguration& Configuration();
  static std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId);
  static std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);

  /// Backends count what they put on screen (for the bot's summary and tests).
  static void CountBannerShown();
  static void CountInterstitialShown();
  static int BannersShown();
  static int InterstitialsShown();
  static void ResetCounts();
};

/// A network that never fills: every load fails at once with "no ad network", logged once.
std::unique_ptr<AdNetworkBackend> MakeNullAdNetwork();

}  // namespace kelvora::platform
