#include "uianim/BarraProgreso.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

SpriteRenderer* BarraProgreso::Relleno() const { return Barra ? Barra->GetComponent<SpriteRenderer>() : nullptr; }

void BarraProgreso::Start() {
  if (SpriteRenderer* sr = Relleno()) {
    sr->SetSortingLayerName("HUD");
    sr->SetSortingOrder(OrderInLayer);
  }
  if (platform::Transform* p = transform().parent()) {
    _palpito.padre = &p->gameObject();
    _palpito.escalaNormal = p->localScale();
    _palpito.caldero = p->gameObject().GetComponent<SpriteRenderer>();
  }
}

void BarraProgreso::Aplicar(float tam) {
  transform().SetLocalScale({1, tam, 1});
  if (SpriteRenderer* sr = Relleno()) sr->material().SetMainTextureScale({1, tam});
}

void BarraProgreso::ActualizaBarra(float p, bool inmediato) {
  p = std::min(p, 1.f);
  if (inmediato) {
    _tamActual = p;
    Aplicar(p);
  } else if (!_palpito.activo && p != _tamActual) {
    _palpito.Empezar(p < _tamActual);
    if (Celebracion) Celebracion->Play(true);
  }
  if (SpriteRenderer* sr = Relleno()) sr->SetEnabled(true);
  _objetivo = p;
}

void BarraProgreso::Update() {
  const float dt = platform::Time::DeltaTime();
  if (_tamActual != _objetivo) {
    _tamActual = platform::Mathf::MoveTowards(_tamActual, _objetivo, VelocidadCrecimiento * dt);
    Aplicar(_tamActual);
  }
  _palpito.Avanzar(dt);
}

}  // namespace kelvora
