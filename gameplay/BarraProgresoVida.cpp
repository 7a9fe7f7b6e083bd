// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/BarraProgresoVida.h"

#include <algorithm>

#include "gameplay/LevelManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

// Turns life values into a target for the fill animation and picks the picture that matches. Start
// subscribes to the level's rules; each life event reaches ActualizaBarra, which sets the target,
// and Update advances the fill by the frame's time. Awake must find the parent and the portrait
// first, since the pulse works on them. The bonus event sets _modoBonus, which keeps later life
// events from showing the fill again.
void BarraProgresoVida::Awake() {
  if (SpriteRenderer* sr = Relleno()) {
    sr->SetSortingLayerName("HUD");
    sr->SetSortingOrder(OrderInLayer);
    sr->SetEnabled(true);
  }
  if (platform::Transform* p = transform().parent()) {
    _relleno.palpito.padre = &p->gameObject();
    _relleno.palpito.escalaNormal = p->localScale();
  }
  if (platform::Object* o = platform::Object::Find("PersonajeVida"))
    _relleno.palpito.caldero = o->GetComponent<SpriteRenderer>();
}

// In the level the rules drive the bar: life after each hit and refill, hidden by the bonus run.
void BarraProgresoVida::Start() {
  platform::Object* o = platform::Object::Find("LevelManager");
  LevelManager* lm = o ? o->GetComponent<LevelManager>() : nullptr;
  if (!lm) return;
  // The callbacks capture a Ref and test it, so an event that comes after the bar is gone does
  // nothing.
  platform::Ref<BarraProgresoVida> yo(this);
  lm->Reglas().Vida.Escuchar([yo](float vida) {
    if (yo) yo->ActualizaBarra(vida, false);
  });
  lm->Reglas().BonusEmpieza.Escuchar([yo] {
    if (yo) yo->DesaparecerPorBonus();
  });
}

SpriteRenderer* BarraProgresoVida::Relleno() const {
  return BarraVerde ? BarraVerde->GetComponent<SpriteRenderer>() : nullptr;
}

const std::string& BarraProgresoVida::materialActual() const {
  // Judged by the target, not by the length drawn, so the picture changes at once while the fill
  // still moves: 0.25 is red, 0.26 orange, 0.68 green.
  const float v = _relleno.objetivo;
  return v < 0.26f ? MaterialBarraRoja : v < 0.68f ? MaterialBarraNaranja : MaterialBarraVerde;
}

void BarraProgresoVida::ActualizaBarra(float p, bool inmediato) {
  _relleno.Fijar(std::clamp(p, 0.f, 1.f), inmediato, transform(), Relleno(), Celebracion.Get());
  if (SpriteRenderer* sr = Relleno()) {
    // Life may still change during the bonus run; the length and picture follow, but the fill
    // stays hidden.
    if (!_modoBonus) sr->SetEnabled(true);
    sr->SetPicture(materialActual());
  }
}

void BarraProgresoVida::DesaparecerPorBonus() {
  if (SpriteRenderer* sr = Relleno()) sr->SetEnabled(false);
  if (_relleno.palpito.caldero) _relleno.palpito.caldero->SetEnabled(false);
  _modoBonus = true;
  if (platform::Object* o = platform::Object::Find("BarraVacia"))
    if (auto* sr = o->GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
}

void BarraProgresoVida::Update() {
  _relleno.Avanzar(platform::Time::DeltaTime(), VelocidadCrecimiento, transform(), Relleno());
}

}  // namespace kelvora
