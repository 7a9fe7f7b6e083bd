#include "gameplay/BarraProgresoVida.h"

#include <algorithm>

#include "gameplay/LevelManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

void BarraProgresoVida::Awake() {
  if (SpriteRenderer* sr = Relleno()) {
    sr->SetSortingLayerName("HUD");
    sr->SetSortingOrder(OrderInLayer);
    sr->SetEnabled(true);
  }
  if (platform::Transform* p = transform().parent()) {
    _palpito.padre = &p->gameObject();
    _palpito.escalaNormal = p->localScale();
  }
  if (platform::Object* o = platform::Object::Find("PersonajeVida")) _palpito.caldero = o->GetComponent<SpriteRenderer>();
}

// In the level the rules drive the bar: life after each hit and refill, hidden by the bonus run.
void BarraProgresoVida::Start() {
  platform::Object* o = platform::Object::Find("LevelManager");
  LevelManager* lm = o ? o->GetComponent<LevelManager>() : nullptr;
  if (!lm) return;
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
  return _objetivo < 0.26f ? MaterialBarraRoja : _objetivo < 0.68f ? MaterialBarraNaranja : MaterialBarraVerde;
}

void BarraProgresoVida::Aplicar(float tam) {
  transform().SetLocalScale({tam, 1, 1});
  if (SpriteRenderer* sr = Relleno()) sr->material().SetMainTextureScale({std::max(0.f, tam), 1});
}

void BarraProgresoVida::ActualizaBarra(float p, bool inmediato) {
  p = std::clamp(p, 0.f, 1.f);
  if (inmediato) {
    _tamActual = p;
    Aplicar(p);
  } else if (!_palpito.activo && p != _tamActual) {
    _palpito.Empezar(p < _tamActual);
    if (Celebracion) Celebracion->Play(true);
  }
  _objetivo = p;
  if (SpriteRenderer* sr = Relleno()) {
    if (!_modoBonus) sr->SetEnabled(true);
    sr->SetPicture(materialActual());
  }
}

void BarraProgresoVida::DesaparecerPorBonus() {
  if (SpriteRenderer* sr = Relleno()) sr->SetEnabled(false);
  if (_palpito.caldero) _palpito.caldero->SetEnabled(false);
  _modoBonus = true;
  if (platform::Object* o = platform::Object::Find("BarraVacia"))
    if (auto* sr = o->GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
}

void BarraProgresoVida::Update() {
  const float dt = platform::Time::DeltaTime();
  if (_tamActual != _objetivo) {
    _tamActual = platform::Mathf::MoveTowards(_tamActual, _objetivo, VelocidadCrecimiento * dt);
    Aplicar(_tamActual);
  }
  _palpito.Avanzar(dt);
}

}  // namespace kelvora
