#include "gameplay/BarraProgreso.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

void BarraProgreso::Start() {
  if (Barra)
    if (auto* sr = Barra->GetComponent<SpriteRenderer>()) {
      sr->SetSortingLayerName("HUD");
      sr->SetSortingOrder(OrderInLayer);
    }
  if (platform::Transform* p = transform().parent()) {
    _padre = &p->gameObject();
    _escalaNormal = p->localScale();
    _caldero = p->gameObject().GetComponent<SpriteRenderer>();
  }
}

void BarraProgreso::Aplicar() { transform().SetLocalScale({1, _tamActual, 1}); }

void BarraProgreso::ActualizaBarra(float p, bool inmediato) {
  p = std::min(p, 1.f);
  if (inmediato) {
    _tamActual = p;
    Aplicar();
  } else if (!_palpito && p != _tamActual) {
    _tiempoPalpito = 0;
    _palpito = true;
    _penalizacion = p < _tamActual;
    if (Celebracion) Celebracion->Play(true);
  }
  if (Barra)
    if (auto* sr = Barra->GetComponent<SpriteRenderer>()) sr->SetEnabled(true);
  _objetivo = p;
}

void BarraProgreso::Update() {
  const float dt = platform::Time::DeltaTime();
  if (_tamActual != _objetivo) {
    const float paso = VelocidadCrecimiento * dt;
    _tamActual = std::abs(_objetivo - _tamActual) <= paso ? _objetivo
                 : _tamActual + (_objetivo > _tamActual ? paso : -paso);
    Aplicar();
  }
  if (!_palpito || !_padre) return;
  const float t = _tiempoPalpito + dt;
  _tiempoPalpito = t;
  if (t >= 0.5f) {
    _tiempoPalpito = 0;
    _padre->transform().SetLocalScale(_escalaNormal);
    _palpito = false;
    return;
  }
  _padre->transform().SetLocalScale(_escalaNormal * (1.25f - std::abs(t - 0.25f)));
  if (_penalizacion && _caldero) {
    const float g = 2 * std::abs(t - 0.25f) + 0.5f;
    _caldero->SetColor({1, g, g, 1});
  }
}

}  // namespace kelvora
