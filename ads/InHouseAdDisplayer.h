// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full-screen cross-promotion ads for the maker's other games. At each start of the app the list
// comes from the ads server; the picture of the next ad is fetched ahead, and shown when a caller
// asks (DisplayAd); the player may follow the ad's link ("install") or close it. One per run: it
// survives scene loads, and a later copy removes itself.
#include <functional>
#include <optional>
#include <string>

#include "ads/InHouseAdsData.h"
#include "online/protocol/Fields.h"
#include "online/protocol/Paths.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Image;
class Object;
}  // namespace kelvora::platform

namespace kelvora {

class InHouseAdDisplayer : public platform::Component {
public:
  InHouseAdDisplayer();
  static InHouseAdDisplayer* Instance() { return _instance.Get(); }

  static bool ShouldDisplayAdNow();
  /// Shows the loaded ad on the next frame; `OnCloseAction` runs when it is gone (at once, the
  /// next frame, when no picture is ready).
  static void DisplayAd(std::function<void()> OnCloseAction);

  void B_Install();
  void B_Close();
  static std::string GetPlatformId();

  platform::Ref<platform::Object> adViewGO;
  platform::Ref<platform::Image> adRawImage;
  std::optional<InHouseAdsData> inHouseAdsData;
  std::optional<InHouseAd> currentInHouseAd;
  bool isAdLoaded = false;
  bool shouldBeShown = false;
  std::function<void()> OnHideAction;
  std::string inHouseAdUrl = std::string(protocol::path::kInHouseAds);
  static constexpr std::string_view gameName = protocol::kAdsGameName;

  /// Ads shown in this run (for the bot's summary).
  static int Shown();

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void FetchList();
  void C_LoadNextAd();
  std::string BaseUrl() const;

  static platform::Ref<InHouseAdDisplayer> _instance;
  static bool created;
  bool duplicate_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvora
