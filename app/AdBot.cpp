// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AdBot.h"

#include "ads/ServerAdNetwork.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"

namespace kelvora {
namespace {

constexpr int kFinger = 7;
constexpr const char* kObject = "AdBot";

// The close button of the ad on screen, if one shows.
platform::Object* CloseButton() {
  // The network's interstitial is looked for first, then the in-house ad. A button under an
  // inactive parent is passed over.
  for (const char* name : {ad_overlay::kClose, "InHouseAdCerrar"})
    if (platform::Object* o = platform::Object::Find(name); o && o->activeInHierarchy()) return o;
  return nullptr;
}

}  // namespace

void AdBot::Enable() {
  if (!platform::Engine::Exists() || platform::Object::Find(kObject)) return;
  platform::Object& o = platform::Engine::Current().activeScene().CreateObject(kObject);
  platform::Object::DontDestroyOnLoad(&o);
  o.AddComponent<AdBot>();
}

// Waits until a close button has been showing for Espera real seconds, then sends one touch phase
// per frame: press, then release on the next. An ad first seen at 10.0 s is pressed from 11.5 s
// on. If the button still shows after the release, the presses go on.
void AdBot::Update() {
  platform::Object* close = CloseButton();
  auto* rt = close ? close->GetComponent<platform::RectTransform>() : nullptr;
  if (!rt) {
    // Forgets the start time when no button shows, so the next ad gets its full wait.
    visibleDesde_ = -1;
    return;
  }
  const double now = platform::Time::RealtimeSinceStartup();
  if (visibleDesde_ < 0) visibleDesde_ = now;
  if (now - visibleDesde_ < Espera) return;
  const platform::Vector2 centro = rt->screenRect().center();
  platform::Input::FeedTouch(kFinger, pulsando_ ? platform::TouchPhase::Ended : platform::TouchPhase::Began, centro);
  pulsando_ = !pulsando_;
}

}  // namespace kelvora
