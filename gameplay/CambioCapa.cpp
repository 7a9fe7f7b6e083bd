// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/CambioCapa.h"

#include "language/MusicManager.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

CambioCapa::CambioCapa() {
  DefineOperation("SonarEntrada", [this] { SonarEntrada(); });
  DefineOperation("SonarSalida", [this] { SonarSalida(); });
  // From a clip: the event's whole-number parameter is the new drawing order.
  DefineOperation("CambiarCapa", [this] {
    if (const platform::AnimationEvent* e = platform::Animator::CurrentEvent())
      CambiarCapa(e->intParameter);
    else
      platform::Log::Warning("CambioCapa: CambiarCapa needs a drawing order; called without an animation event");
  });
}

void CambioCapa::Start() {
  for (auto* sr : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true)) _srCh.emplace_back(sr);
  // The base is the object's own picture; an object drawn only by its children (a hero and its
  // poses) takes its first picture's.
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>())
    _capaBase = sr->sortingOrder();
  else if (!_srCh.empty())
    _capaBase = _srCh.front()->sortingOrder();
  if (platform::Object* o = platform::Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
}

void CambioCapa::CambiarCapa(int nuevaCapa) {
  const int delta = nuevaCapa - _capaBase;
  for (auto& sr : _srCh)
    if (sr) sr->SetSortingOrder(sr->sortingOrder() + delta);
  _capaBase = nuevaCapa;
}

void CambioCapa::SonarEntrada() {
  if (_mm) _mm->DisparaSonido("Derrape");
}

void CambioCapa::SonarSalida() {
  if (_mm) _mm->DisparaSonido("Salida");
}

}  // namespace kelvora
