#include "gameplay/AyudaGameplay.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

void AyudaGameplay::Start() { _sr = gameObject().GetComponentInChildren<platform::SpriteRenderer>(true); }

void AyudaGameplay::Mostrar(bool visible) {
  if (!visible) _alpha = 0;
  _visible = visible;
}

void AyudaGameplay::Update() {
  if (_visible) _alpha = std::min(1.f, _alpha + platform::Time::DeltaTime());
  if (_sr) _sr->SetColor(platform::Color::White().WithAlpha(_alpha));
}

}  // namespace kelvora
