#include "gameplay/CambioCapa.h"

#include "language/MusicManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

CambioCapa::CambioCapa() {
  DefineOperation("SonarEntrada", [this] { SonarEntrada(); });
  DefineOperation("SonarSalida", [this] { SonarSalida(); });
}

void CambioCapa::Start() {
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>()) _capaBase = sr->sortingOrder();
  for (auto* sr : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true)) _srCh.emplace_back(sr);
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
