/*
 * Drives a vertical fill towards a target and pulses the parent object when an animated change
 * starts. ActualizaBarra sets the target and may start the pulse; Update then moves the length and
 * runs the pulse independently, each with its own end. Start must have found the parent before the
 * pulse can show.
 */
#include "gameplay/BarraProgreso.h"

#include <algorithm>
#include <cmath>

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
    _padre = &p->gameObject();
    _escalaNormal = p->localScale();
    _caldero = p->gameObject().GetComponent<SpriteRenderer>();
  }
}

void BarraProgreso::Aplicar(float tam) {
  transform().SetLocalScale({1, tam, 1});
  // The texture is scaled with the object, so the picture is cropped instead of squashed.
  if (SpriteRenderer* sr = Relleno()) sr->material().SetMainTextureScale({1, tam});
}

void BarraProgreso::ActualizaBarra(float p, bool inmediato) {
  p = std::min(p, 1.f);
  if (inmediato) {
    _tamActual = p;
    // A change arriving during a pulse moves the target but neither restarts the pulse nor alters
    // whether it counts as a loss.
    Aplicar(p);
  } else if (!_palpito && p != _tamActual) {
    _tiempoPalpito = 0;
    _palpito = true;
    _penalizacion = p < _tamActual;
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
  if (!_palpito) return;
  const float t = _tiempoPalpito + dt;
  _tiempoPalpito = t;
  if (t >= 0.5f) {
    _tiempoPalpito = 0;
    if (_padre) _padre->transform().SetLocalScale(_escalaNormal);
    _palpito = false;
    return;
  }
  // Over the half second the factor goes from 1 up to 1.25 at t 0.25 and back to 1.
  if (_padre) _padre->transform().SetLocalScale(_escalaNormal * (1.25f - std::abs(t - 0.25f)));
  if (_penalizacion && _caldero) {
    // Green and blue dip from 1 to 0.5 at the middle of the pulse, then climb back.
    const float g = 2 * std::abs(t - 0.25f) + 0.5f;
    _caldero->SetColor({1, g, g, 1});
  }
}

}  // namespace kelvora
