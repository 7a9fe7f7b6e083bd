// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/FXPool.h"

#include <algorithm>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

using platform::Object;
using platform::ParticleEffect;

// Fills the pool once, from Start or from the first PlayFX, whichever comes first. PlayFX takes
// the copies in a ring: it stops the one whose turn it is, moves it to the caller and plays it
// again. When more effects are wanted at once than there are copies, the one started longest ago
// is cut short.
void FXPool::Start() { Crear(); }

void FXPool::Crear() {
  if (!_instances.empty() || !TemplateFX) return;
  const int n = std::max(1, InstanceCount);
  for (int i = 0; i < n; ++i) {
    Object& copia = gameObject().scene().Instantiate(TemplateFX, &gameObject(), transform().position());
    for (ParticleEffect* fx : copia.GetComponentsInChildren<ParticleEffect>(true)) fx->SetSortingLayerName("FX");
    _instances.emplace_back(&copia);
  }
}

ParticleEffect* FXPool::Instance(int i) const {
  if (i < 0 || i >= Count() || !_instances[static_cast<std::size_t>(i)]) return nullptr;
  return _instances[static_cast<std::size_t>(i)]->GetComponentInChildren<ParticleEffect>(true);
}

void FXPool::PlayFX(platform::Transform* caller) {
  // A pool asked to play before its first frame makes its copies now.
  Crear();
  if (_instances.empty()) return;
  Object* copia = _instances[static_cast<std::size_t>(_nextIndex)].Get();
  // Advanced before the null test, so a lost copy costs one play and does not block the ring. With
  // 30 copies, 29 is followed by 0.
  _nextIndex = (_nextIndex + 1) % Count();
  if (!copia) return;
  auto* fx = copia->GetComponentInChildren<ParticleEffect>(true);
  if (fx) fx->Stop(true, true);
  if (caller) {
    copia->transform().SetParent(caller, false);
    copia->transform().SetLocalPosition({0, 0, 0});
  } else {
    // Detached, or the copy would keep following the caller of its last play.
    copia->transform().SetParent(nullptr, false);
    copia->transform().SetPosition({0, 0, 0});
  }
  if (fx) fx->Play(true);
}

}  // namespace kelvora
