// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/InHouseAdDisplayer.h"

#include <span>

#include "core/EnlaceExterno.h"
#include "language/LocalizationManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/render/Texture.h"
#include "platform/scene/Object.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/Image.h"

namespace kelvora {

using platform::Log;

// Fetches the ad list once in Start, then keeps one picture loaded ahead of need. DisplayAd only
// stores the close action and raises shouldBeShown; Update picks that up and either opens the view
// or, with no picture ready, runs the action straight away. B_Close ends an ad, runs the action
// and loads the next one, and B_Install deals with the link first. HTTP replies check alive_
// before they touch the object.
platform::Ref<InHouseAdDisplayer> InHouseAdDisplayer::_instance;
bool InHouseAdDisplayer::created = false;

namespace {
int g_shown = 0;
// Generous, but never forever: a silent server must not keep a request open for the whole run.
constexpr int kTimeoutSeconds = 30;
}  // namespace

InHouseAdDisplayer::InHouseAdDisplayer() {
  DefineOperation("B_Install", [this] { B_Install(); });
  DefineOperation("B_Close", [this] { B_Close(); });
}

int InHouseAdDisplayer::Shown() { return g_shown; }

std::string InHouseAdDisplayer::GetPlatformId() { return "linux"; }

void InHouseAdDisplayer::Awake() {
  if (_instance && _instance.Get() != this) {
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  _instance = this;
  created = true;
  platform::Object::DontDestroyOnLoad(&gameObject());
}

void InHouseAdDisplayer::OnDestroy() {
  *alive_ = false;
  // A copy that removes itself must leave the flag of the surviving instance alone.
  if (_instance.Get() == this) created = false;
}

bool InHouseAdDisplayer::ShouldDisplayAdNow() {
  InHouseAdDisplayer* d = Instance();
  // No instance, or a list that has not arrived or did not parse, counts as no; otherwise the list
  // draws by its percentage.
  if (!d || !d->inHouseAdsData) return false;
  return d->inHouseAdsData->ShouldDisplayAdNowRandomize();
}

void InHouseAdDisplayer::DisplayAd(std::function<void()> OnCloseAction) {
  InHouseAdDisplayer* d = Instance();
  if (!d) return;
  d->OnHideAction = std::move(OnCloseAction);
  d->shouldBeShown = true;
}

std::string InHouseAdDisplayer::BaseUrl() const {
  std::string base = platform::Settings::GetString("ads.base_url", "");
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

void InHouseAdDisplayer::Start() {
  if (duplicate_) return;
  if (adViewGO) adViewGO->SetActive(false);
  FetchList();
}

void InHouseAdDisplayer::FetchList() {
  const std::string base = BaseUrl();
  // Without a server no list is fetched, so ShouldDisplayAdNow stays false and a DisplayAd request
  // just runs its close action.
  if (base.empty()) {
    Log::Info("InHouseAdDisplayer: no ads server set");
    return;
  }
  platform::HttpOptions opts;
  opts.timeoutSeconds = kTimeoutSeconds;
  opts.maxBodyBytes = 256 * 1024;
  std::weak_ptr<bool> alive = alive_;
  platform::HttpClient::Shared().PostForm(
      base + inHouseAdUrl,
      {{std::string(protocol::field::kGame), std::string(gameName)},
       {std::string(protocol::field::kPlatform), GetPlatformId()},
       {std::string(protocol::field::kLang), LocalizationManager::Language()}},
      opts,
      [this, alive](const platform::HttpResult& r) {
        // The reply can come after OnDestroy, so nothing of this object is used before the check.
        if (auto a = alive.lock(); !a || !*a) return;
        if (!r.Succeeded()) {
          Log::Error("Error: " + r.error);
        } else {
          Log::Info("DynamicSettings: Data received successful");
          if (!r.body.empty()) {
            std::string error;
            inHouseAdsData = InHouseAdsData::Parse(r.body, &error);
            if (!inHouseAdsData) {
              Log::Error("InHouseAdDisplayer: Error parsing json, check strcuture " + r.body);
              Log::Error(error);
            }
          }
        }
        // Runs after a failed fetch too, where it finds no list and only logs that.
        C_LoadNextAd();
      });
}

void InHouseAdDisplayer::C_LoadNextAd() {
  // Cleared first, so a request made while the picture downloads takes the not-ready path in
  // Update.
  isAdLoaded = false;
  const InHouseAd* ad = inHouseAdsData ? inHouseAdsData->GetAdToShown() : nullptr;
  if (!ad) {
    Log::Info("InHouseAdDisplayer: load ad, there is not data for ads to display");
    return;
  }
  // A copy, because MarkAdAsShown moves the list's index on while this ad is still on screen and
  // B_Install needs its link.
  currentInHouseAd = *ad;
  std::string url = ad->imageURL;
  // A path such as "/pics/a.png" belongs to the ads server; BaseUrl has no trailing slash, so the
  // join has exactly one.
  if (url.rfind("/", 0) == 0) url = BaseUrl() + url;
  platform::HttpOptions opts;
  opts.timeoutSeconds = kTimeoutSeconds;
  std::weak_ptr<bool> alive = alive_;
  platform::HttpClient::Shared().Download(url, opts, [this, alive, url](const platform::HttpResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!r.Succeeded()) {
      Log::Error(r.error);
      return;
    }
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size());
    auto texture = platform::Texture::FromEncoded(bytes, url);
    if (!texture) {
      Log::Error("InHouseAdDisplayer: the ad picture " + url + " is not a picture");
      return;
    }
    if (adRawImage) adRawImage->SetTexture(std::move(texture));
    isAdLoaded = true;
  });
}

void InHouseAdDisplayer::Update() {
  if (duplicate_ || !shouldBeShown) return;
  shouldBeShown = false;
  if (isAdLoaded) {
    if (adViewGO) adViewGO->SetActive(true);
    ++g_shown;
    // Advancing at showing time means the load in B_Close fetches the following ad.
    inHouseAdsData->MarkAdAsShown();
    return;
  }
  Log::Info("Web view is not loaded");
  if (auto action = std::move(OnHideAction)) {
    // Emptied before the call, so an action that itself calls DisplayAd does not have its new
    // callback wiped.
    OnHideAction = nullptr;
    action();
  }
}

void InHouseAdDisplayer::B_Install() {
  // Only the web and the store: a link of any other kind is never opened.
  // The store opens past the parental gate, which stays on screen once the ad has gone.
  if (currentInHouseAd) {
    if (InHouseAdsData::IsWebLink(currentInHouseAd->clickedLinkURL))
      EnlaceExterno::Abrir(MotivoEnlace::Anuncio, currentInHouseAd->clickedLinkURL);
    else
      Log::Warning("InHouseAdDisplayer: the ad's link " + currentInHouseAd->clickedLinkURL + " was not opened");
  }
  // Comes after the link has been read, since it clears currentInHouseAd.
  B_Close();
}

void InHouseAdDisplayer::B_Close() {
  currentInHouseAd.reset();
  isAdLoaded = false;
  if (adViewGO) adViewGO->SetActive(false);
  if (auto action = std::move(OnHideAction)) {
    OnHideAction = nullptr;
    action();
  }
  C_LoadNextAd();
}

}  // namespace kelvora
