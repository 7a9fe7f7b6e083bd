// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/ServerAdNetwork.h"

#include <functional>
#include <span>

#include "online/protocol/AdServeReply.h"
#include "online/protocol/Fields.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kelvora {

using namespace platform;

namespace {

// An ad network backend that gets its ads from an ad server over HTTP. ServerNetwork makes banners
// and interstitials; their Load posts a form through FetchCreative, which downloads the named
// picture and hands back a texture or an error. Show then puts the texture into one overlay shared
// by all these ads, built by EnsureOverlay when first needed. Each ad owns an alive flag that its
// destructor clears, so late replies find nothing to do. The owner hears of progress through
// callbacks such as OnLoaded and OnClosed.
constexpr int kTimeoutSeconds = 10;
// Above every scene's interface.
constexpr int kOverlayOrder = 30000;
// Canvas units (the canvas is 1920 wide).
constexpr float kBannerHeight = 120;
constexpr float kCloseSize = 150;

// The overlay's objects, made on first use and kept across scene loads: its pieces hang under
// the surviving root, so they survive with it.
struct Overlay {
  // Refs rather than pointers, so an object destroyed elsewhere reads as empty and EnsureOverlay
  // can tell.
  Ref<Object> root;
  Ref<Image> banner;
  Ref<Object> interstitial;
  Ref<Image> creative;
  Ref<Button> close;
};

Overlay& TheOverlay() {
  static Overlay o;
  return o;
}

Object& Piece(Scene& scene, const char* name, Object* parent) {
  Object& o = scene.CreateObject(name, parent);
  o.AddComponent<RectTransform>();
  return o;
}

// Null when there is no engine to show anything in (tests of the request side).
Overlay* EnsureOverlay() {
  Overlay& o = TheOverlay();
  // One missing piece is enough to rebuild the whole overlay, so callers that get a pointer back
  // can use all five members unchecked.
  if (o.root && o.banner && o.interstitial && o.creative && o.close) return &o;
  if (!Engine::Exists()) return nullptr;
  // Never made, or gone with the engine that held it (or destroyed by hand): made again, whole.
  if (o.root) Object::Destroy(o.root.Get());
  o = Overlay{};
  Scene& scene = Engine::Current().activeScene();
  Object& root = scene.CreateObject(ad_overlay::kOverlay);
  root.AddComponent<Canvas>().SetSortingOrder(kOverlayOrder);
  root.AddComponent<RectTransform>();
  Object::DontDestroyOnLoad(&root);

  Object& banner = Piece(scene, ad_overlay::kBanner, &root);
  auto* brt = banner.GetComponent<RectTransform>();
  brt->SetAnchor({0.5f, 0});
  brt->SetPivot({0.5f, 0});
  brt->SetSizeDelta({1920, kBannerHeight});
  auto& bimg = banner.AddComponent<Image>();
  bimg.SetPreserveAspect(true);
  // Starts inactive, which ServerBanner::Apply relies on to count the first showing.
  banner.SetActive(false);

  Object& inter = Piece(scene, ad_overlay::kInterstitial, &root);
  inter.GetComponent<RectTransform>()->Stretch();
  // The veil takes every touch, so nothing under the ad reacts while it shows.
  auto& veil = inter.AddComponent<Image>();
  veil.SetColor({0.10f, 0.11f, 0.18f, 0.92f});
  inter.AddComponent<Button>();
  Object& creative = Piece(scene, "AdInterstitialImagen", &inter);
  creative.GetComponent<RectTransform>()->SetSizeDelta({1440, 810});
  auto& cimg = creative.AddComponent<Image>();
  cimg.SetPreserveAspect(true);
  Object& close = Piece(scene, ad_overlay::kClose, &inter);
  auto* crt = close.GetComponent<RectTransform>();
  crt->SetAnchor({1, 1});
  crt->SetPivot({1, 1});
  // Measured from the top right corner, 40 units in on both axes: the 150 unit button covers 40 to
  // 190 from each edge.
  crt->SetAnchoredPosition({-40, -40});
  crt->SetSizeDelta({kCloseSize, kCloseSize});
  auto& cpic = close.AddComponent<Image>();
  cpic.SetPicture("anuncios/cerrar");
  auto& cbtn = close.AddComponent<Button>();
  inter.SetActive(false);

  o.root = Ref<Object>(&root);
  o.banner = Ref<Image>(&bimg);
  o.interstitial = Ref<Object>(&inter);
  o.creative = Ref<Image>(&cimg);
  o.close = Ref<Button>(&cbtn);
  return &o;
}

FormFields RequestForm(const std::string& unit, const char* format, const AdRequest& request) {
  FormFields form{{std::string(protocol::field::kUnit), unit}, {std::string(protocol::field::kAdFormat), format},
                  {std::string(protocol::field::kChildDirected), AdNetwork::Configuration().childDirected ? "1" : "0"}};
  // Extras follow the fixed fields, so AdManager's request adds "rdp" with "1" at the end.
  for (const auto& [k, v] : request.extras) form.emplace_back(k, v);
  return form;
}

// Posts the request, reads the creative's address and downloads it. `done` gets the texture or
// an error text, exactly once, unless `alive` has been cleared by then.
void FetchCreative(const std::string& base, const FormFields& form, std::shared_ptr<bool> alive,
                   std::function<void(std::shared_ptr<Texture>, const std::string&)> done) {
  HttpOptions opts;
  opts.timeoutSeconds = kTimeoutSeconds;
  opts.maxBodyBytes = 64 * 1024;
  // The handler keeps its own copies of base, alive and done, because it may run after this
  // function has returned. The shared flag therefore outlives the ad that clears it.
  HttpClient::Shared().PostForm(base + std::string(protocol::path::kAdServe), form, opts, [base, alive, done](const HttpResult& r) {
    if (!*alive) return;
    if (!r.Succeeded()) return done(nullptr, r.error.empty() ? "no reply" : r.error);
    auto reply = protocol::AdServeReply::Parse(r.body);
    if (!reply || reply->image.empty()) return done(nullptr, "the ad server's reply names no picture");
    std::string image = reply->image;
    // A path such as "/img/a.png" becomes an address on the ad server before the scheme check
    // below, which would refuse it otherwise.
    if (image.rfind("/", 0) == 0) image = base + image;
    if (image.rfind("http://", 0) != 0 && image.rfind("https://", 0) != 0)
      return done(nullptr, "the ad picture's address is not http or https");
    HttpOptions dopts;
    dopts.timeoutSeconds = kTimeoutSeconds;
    dopts.maxBodyBytes = 4u << 20;
    HttpClient::Shared().Download(image, dopts, [alive, done, image](const HttpResult& d) {
      if (!*alive) return;
      if (!d.Succeeded()) return done(nullptr, d.error.empty() ? "no picture" : d.error);
      auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(d.body.data()), d.body.size());
      auto tex = Texture::FromEncoded(bytes, image);
      if (!tex) return done(nullptr, "the ad picture is not a picture");
      done(std::move(tex), "");
    });
  });
}

class ServerBanner : public BannerAd {
public:
  ServerBanner(std::string base, std::string unit) : base_(std::move(base)), unit_(std::move(unit)) {}
  ~ServerBanner() override {
    *alive_ = false;
    // Existing, not EnsureOverlay: destroying a banner must not build an overlay just to hide it.
    if (Overlay* o = Existing(); o && o->banner) o->banner->gameObject().SetActive(false);
  }
  void Load(const AdRequest& request) override {
    FetchCreative(base_, RequestForm(unit_, "banner", request), alive_,
                  [this](std::shared_ptr<Texture> tex, const std::string& error) {
                    if (!tex) {
                      // A failure is only logged: OnLoaded stays silent and no retry is made here.
                      Log::Warning("AdNetwork: no banner (" + error + ")");
                      return;
                    }
                    texture_ = std::move(tex);
                    // Applied before OnLoaded, so a Show that came before the picture takes effect
                    // now; the owner may still change it in the callback.
                    Apply();
                    if (OnLoaded) OnLoaded();
                  });
  }
  void Show() override {
    shown_ = true;
    Apply();
  }
  void Hide() override {
    shown_ = false;
    Apply();
  }
  bool IsShown() const override { return shown_ && texture_ != nullptr; }

private:
  static Overlay* Existing() { return TheOverlay().root ? &TheOverlay() : nullptr; }
  void Apply() {
    // The overlay is built only when there is a picture to put in it; without one, a Show just
    // leaves shown_ set for later.
    Overlay* o = texture_ ? EnsureOverlay() : Existing();
    if (!o || !o->banner) return;
    const bool on = shown_ && texture_;
    // Counts the change from hidden to shown, so a second Show in a row is not counted again. The
    // state must be read before SetActive below changes it.
    if (on && !o->banner->gameObject().activeSelf()) AdNetwork::CountBannerShown();
    if (texture_) o->banner->SetTexture(texture_);
    o->banner->gameObject().SetActive(on);
  }

  std::string base_, unit_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<Texture> texture_;
  bool shown_ = false;
};

class ServerInterstitial : public InterstitialAd {
public:
  ServerInterstitial(std::string base, std::string unit) : base_(std::move(base)), unit_(std::move(unit)) {}
  ~ServerInterstitial() override {
    *alive_ = false;
    // Takes the ad off the screen without sending OnClosed, so AdManager::OnDestroy has to restore
    // the clock itself.
    if (showing_) Close(false);
  }
  void Load(const AdRequest& request) override {
    FetchCreative(base_, RequestForm(unit_, "interstitial", request), alive_,
                  [this](std::shared_ptr<Texture> tex, const std::string& error) {
                    if (!tex) {
                      if (OnFailedToLoad) OnFailedToLoad(error);
                      return;
                    }
                    texture_ = std::move(tex);
                    if (OnLoaded) OnLoaded();
                  });
  }
  bool IsLoaded() const override { return texture_ != nullptr; }
  void Show() override {
    // Not loaded, already showing or no engine: the call does nothing and OnOpening is not sent.
    Overlay* o = texture_ && !showing_ ? EnsureOverlay() : nullptr;
    if (!o) return;
    showing_ = true;
    o->creative->SetTexture(texture_);
    o->interstitial->SetActive(true);
    // The close button is shared by all interstitials, so a listener of an earlier ad must go
    // before this one is added.
    o->close->RemoveAllListeners();
    std::weak_ptr<bool> alive = alive_;
    o->close->AddListener([this, alive] {
      if (auto a = alive.lock(); a && *a) Close(true);
    });
    AdNetwork::CountInterstitialShown();
    // Sent last, once the ad is up and can be closed; AdManager stops the clock on it.
    if (OnOpening) OnOpening();
  }

private:
  void Close(bool notify) {
    // Cleared before the notification, so that a destructor run from it does not close a second
    // time.
    showing_ = false;
    if (Overlay* o = TheOverlay().root ? &TheOverlay() : nullptr) {
      if (o->close) o->close->RemoveAllListeners();
      if (o->interstitial) o->interstitial->SetActive(false);
    }
    // The owner usually destroys this ad from its closed notification: nothing may follow it.
    if (notify && OnClosed) {
      // A copy is called because destroying the ad destroys OnClosed, which would end the function
      // object while it runs.
      auto closed = OnClosed;
      closed();
    }
  }

  std::string base_, unit_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<Texture> texture_;
  bool showing_ = false;
};

class ServerNetwork : public AdNetworkBackend {
public:
  explicit ServerNetwork(std::string base) : base_(std::move(base)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
  }
  std::string Name() const override { return "kelvora-server"; }
  void Initialize(const AdRequestConfiguration& c) override {
    Log::Info(std::string("AdNetwork: ads from ") + base_ + (c.childDirected ? ", child-directed" : ""));
  }
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unit) override {
    // Each ad gets its own copy of the base address and needs nothing from the network object
    // afterwards.
    return std::make_unique<ServerBanner>(base_, unit);
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
    return std::make_unique<ServerInterstitial>(base_, unit);
  }

private:
  std::string base_;
};

}  // namespace

std::unique_ptr<AdNetworkBackend> MakeServerAdNetwork(std::string baseUrl) {
  // The caller owns the backend. Its constructor strips trailing slashes, as paths are appended to
  // the base as they are.
  return std::make_unique<ServerNetwork>(std::move(baseUrl));
}

}  // namespace kelvora
