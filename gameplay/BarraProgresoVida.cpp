#include "gameplay/BarraProgresoVida.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

void BarraProgresoVida::Awake() {
  if (platform::Object* o = platform::Object::Find("PersonajeVida")) _caldero = o->GetComponent<SpriteRenderer>();
  if (SpriteRenderer* sr = Relleno()) {
    sr->SetSortingLayerName("HUD");
    sr->SetEnabled(true);
  }
}

SpriteRenderer* BarraProgresoVida::Relleno() const {
  return BarraVerde ? BarraVerde->GetComponent<SpriteRenderer>() : nullptr;
}

const std::string& BarraProgresoVida::materialActual() const {
  return _objetivo < 0.26f ? MaterialBarraRoja : _objetivo < 0.68f ? MaterialBarraNaranja : MaterialBarraVerde;
}

void BarraProgresoVida::ActualizaBarra(float p, bool inmediato) {
  p = std::clamp(p, 0.f, 1.f);
  if (inmediato) {
    _tamActual = p;
    transform().SetLocalScale({p, 1, 1});
  }
  _objetivo = p;
  if (SpriteRenderer* sr = Relleno()) {
    if (!_modoBonus) sr->SetEnabled(true);
    sr->SetPicture(materialActual());
  }
}

void BarraProgresoVida::DesaparecerPorBonus() {
  if (SpriteRenderer* sr = Relleno()) sr->SetEnabled(false);
  if (_caldero) _caldero->SetEnabled(false);
  _modoBonus = true;
  if (platform::Object* o = platform::Object::Find("BarraVacia"))
    if (auto* sr = o->GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
}

void BarraProgresoVida::Update() {
  if (_tamActual == _objetivo) return;
  const float paso = VelocidadCrecimiento * platform::Time::DeltaTime();
  _tamActual = std::abs(_objetivo - _tamActual) <= paso ? _objetivo
               : _tamActual + (_objetivo > _tamActual ? paso : -paso);
  transform().SetLocalScale({std::max(0.f, _tamActual), 1, 1});
}

}  // namespace kelvora
