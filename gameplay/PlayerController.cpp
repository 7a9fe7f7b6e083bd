// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/Personajes.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ShapeController.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Object;
using platform::Time;
using platform::Vector3;

namespace {

// Moves the hero one step per PushUp call and, separately in Update, advances size changes and the
// magnet. PushUp first decides whether this step rises, then eases speed and tilt with Hacia,
// which lands exactly on its target once within one step, and last limits the height and fits the
// shadow. SerGigante, SerDiminuto and SerNormal start a change through IniciarCambio; Update
// blends the ground height and shadow scale that PushUp reads. Awake must run first, since it
// records the normal values those changes are computed from and return to.
float Hacia(float desde, float hasta, float paso) {
  if (std::abs(hasta - desde) <= paso) return hasta;
  return desde + (hasta > desde ? paso : -paso);
}

}  // namespace

PlayerController::PlayerController() {
  DefineOperation("SerNormal", [this] { SerNormal(); });
  DefineOperation("QuitarIman", [this] { QuitarIman(); });
}

void PlayerController::Awake() {
  if (Object* o = Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
  _animator = gameObject().GetComponent<platform::Animator>();
  // The shadow and the dust are this hero's own (children or siblings under its holder): other
  // heroes carry the same names.
  auto propio = [this](const char* nombre) -> platform::Transform* {
    if (platform::Transform* t = transform().Find(nombre)) return t;
    return transform().parent() ? transform().parent()->Find(nombre) : nullptr;
  };
  if (platform::Transform* t = propio("sombra")) {
    _tSombra = &t->gameObject();
    _srSombra = t->gameObject().GetComponentInChildren<platform::SpriteRenderer>(true);
  }
  if (Object* lm = Object::Find("LevelManager")) _levelManager = lm->GetComponent<LevelManager>();
  if (platform::Transform* t = propio("FxPolvo")) _fxPolvo = t->gameObject().GetComponent<platform::ParticleEffect>();
  // Takes the first particle effect found that is not the dust as the flight trail, so _fxPolvo
  // has to be looked up before this loop.
  for (platform::ParticleEffect* fx : gameObject().GetComponentsInChildren<platform::ParticleEffect>(true))
    if (fx != _fxPolvo.Get()) {
      _fxVuelo = fx;
      break;
    }
  // The height at this moment becomes the ground. From a y of -2, the default differences put the
  // giant's ground at -1.5 and the tiny one's at -2.3.
  _groundedVertPosition = transform().position().y;
  _normalGroundedVertPosition = _groundedVertPosition;
  _normalScale = transform().localScale();
  if (_tSombra) _escalaSombraNormal = _escalaSombraActual = _tSombra->transform().localScale();
  _giantGroundedVertPosition = _groundedVertPosition + DiferenciaPosicionVerticalGigante;
  _diminutoGroundedVertPosition = _groundedVertPosition + DiferenciaPosicionVerticalDiminuto;
  _offsetControlNormal = OffsetControl;
  _maxHeightNormal = MaxHeight;
  _ultimaAltura = _groundedVertPosition;
}

bool PlayerController::Pausado() const {
  return _levelManager && (_levelManager->JuegoEnPausa() || _levelManager->Pausando());
}

void PlayerController::Trail(bool on) {
  if (!_fxVuelo) return;
  if (on && !_fxVuelo->isEmitting()) _fxVuelo->Play(true);
  if (!on && _fxVuelo->isEmitting()) _fxVuelo->Stop(true);
}

void PlayerController::Polvo(bool on) {
  if (!_fxPolvo) return;
  if (on && !_fxPolvo->isEmitting()) _fxPolvo->Play(true);
  if (!on && _fxPolvo->isEmitting()) _fxPolvo->Stop(true);
}

void PlayerController::PushUp(bool push, Vector3 target) {
  if (!_animator) return;
  const float dt = Time::DeltaTime();
  Vector3 p = transform().position();
  const float suelo = _groundedVertPosition;
  float ty = target.y - OffsetControl;
  const bool libre = !Blocked && !_bParalizado;

  // Before the level starts, every character rises while pushed. Afterwards kPersonajeMadre rises
  // when released and sinks when pushed, and the last branch steers toward a height.
  bool subir;
  if (!Iniciado || Personaje == kPersonajeHeroe || Personaje == kPersonajePequenno) {
    subir = push;
  } else if (Personaje == kPersonajeMadre) {
    subir = !push;
  } else {
    // Releasing keeps the last height asked for and aims at the hero's own x, so it hovers and
    // brakes sideways. subir stays true above the target too, where the rise branch steers down
    // with a negative speed.
    if (!push) {
      ty = _ultimaAltura;
      target.x = p.x;
    }
    _ultimaAltura = ty;
    subir = ty > suelo;
  }
  // Sideways motion is character 3's own style, from the level's start on.
  if (Personaje == kPersonajePadre && Iniciado && libre) {
    // The finger is held to 4.5 units either side and the gap to one unit, so speed tapers near
    // the target: finger at 6 and hero at 4 leave a gap of 0.5 and, at the default maximum of 2,
    // ask for 1 unit per second.
    const float objetivo = std::clamp(std::clamp(target.x, -4.5f, 4.5f) - p.x, -1.f, 1.f) * VelocidadMaxima;
    _currentHorizSpeed = Hacia(_currentHorizSpeed, objetivo, Aceleracion * dt);
    p.x += _currentHorizSpeed * dt;
    if (_tSombra) {
      Vector3 s = _tSombra->transform().position();
      _tSombra->transform().SetPosition({p.x, s.y, s.z});
    }
    if (_fxPolvo) {
      Vector3 s = _fxPolvo->transform().position();
      _fxPolvo->transform().SetPosition({p.x, s.y, s.z});
    }
  }
  if (!libre) subir = false;

  float anguloObjetivo = 0;
  if (subir) {
    if (_mm) {
      _mm->SetPasos(false);
      if (!Pausado()) _mm->ActivarSonidoVuelo(Personaje != 2);
    }
    _animator->SetBool("Subiendo", true);
    _animator->SetBool("Posado", false);
    Polvo(false);
    Trail(Personaje != 2);
    const float velObjetivo = (Personaje == kPersonajePequenno || Personaje == kPersonajeMadre)
                                  ? VelocidadMaxima
                                  : std::clamp(ty - p.y, -1.f, 1.f) * VelocidadMaxima;
    // A fall is arrested with Frenado, twice the default Aceleracion: in a 0.02 s step the speed
    // changes by up to 1 while falling and 0.5 otherwise.
    _currentVertSpeed = Hacia(_currentVertSpeed, velObjetivo, (_currentVertSpeed < 0 ? Frenado : Aceleracion) * dt);
    anguloObjetivo = Personaje == kPersonajePequenno ? -15.f : 15.f;
  } else {
    if (_mm) _mm->ActivarSonidoVuelo(false);
    _animator->SetBool("Subiendo", false);
    // Paralysis applies no gravity, so a hero hit in the air hangs there instead of dropping.
    if (_bParalizado) {
      _currentVertSpeed = 0;
      Polvo(false);
      Trail(false);
    } else if (p.y > suelo) {
      _currentVertSpeed -= Gravity * dt;
      Polvo(false);
      if (Personaje == kPersonajeMadre) {
        Trail(true);
        if (_mm && !Pausado()) _mm->ActivarSonidoVuelo(true);
      } else {
        Trail(false);
      }
    } else {
      if (_mm && !Pausado()) _mm->SetPasos(true);
      _animator->SetBool("Posado", true);
      _currentVertSpeed = 0;
      Polvo(!juegoFinalizado_);
      Trail(false);
    }
  }

  _currentAngle = Hacia(_currentAngle, anguloObjetivo, VelocidadAngular * dt);
  // Within _distDeacc of the ceiling the upward speed is capped in proportion: at y 2.5 under a
  // ceiling of 3 it is 1 instead of 2. Above the ceiling, as when MaxHeight drops for the giant,
  // the cap turns negative and brings the hero down.
  const float d = MaxHeight - p.y;
  if (d < _distDeacc) _currentVertSpeed = std::min(_currentVertSpeed, d / _distDeacc * VelocidadMaxima);
  p.y = std::max(p.y + _currentVertSpeed * dt, suelo);
  transform().SetPosition(p);
  transform().SetRotation(_currentAngle);
  if (_tSombra) {
    // The clamp to the ground keeps the divisor at 1 or more. The shadow has full size and opacity
    // on the ground and half of both one unit up.
    const float k = 1 / (p.y - suelo + 1);
    _tSombra->transform().SetLocalScale(_escalaSombraActual * k);
    if (_srSombra) _srSombra->SetColor(platform::Color::White().WithAlpha(k));
  }
}

void PlayerController::Update() {
  const float dt = Time::DeltaTime();
  if (_transformando) {
    _progreso = std::min(1.f, _progreso + 2 * dt);
    _groundedVertPosition = _groundedVPInicial + (_groundedVPFinal - _groundedVPInicial) * _progreso;
    _escalaActual = _escalaInicial + (_escalaFinal - _escalaInicial) * _progreso;
    _escalaSombraActual = Vector3::Lerp(_escalaSombraInicial, _escalaSombraFinal, _progreso);
    transform().SetLocalScale(_normalScale * _escalaActual);
    if (_progreso >= 1) _transformando = false;
  }
  if (Iman) {
    const Vector3 p = transform().position();
    for (platform::Collider* c : platform::Physics2D::OverlapCircleAll(p.xy(), 10, MascaraIman))
      if (auto* pieza = c->gameObject().GetComponent<ShapeController>(); pieza && pieza->Ayuda())
        pieza->SetIman(&transform());
  }
}

// Starts from the current values, not the normal ones, so interrupting a change causes no jump:
// SerNormal called halfway from 1 to 2 goes from 1.5 back to 1.
void PlayerController::IniciarCambio(float escala, Vector3 sombra, float suelo) {
  _transformando = true;
  _progreso = 0;
  _escalaInicial = _escalaActual;
  _escalaFinal = escala;
  _groundedVPInicial = _groundedVertPosition;
  _groundedVPFinal = suelo;
  _escalaSombraInicial = _escalaSombraActual;
  _escalaSombraFinal = sombra;
}

// Limits come from the saved normal values, so repeated pickups do not add up: by default
// MaxHeight becomes 2.5 and OffsetControl 0.75. Outside a minigame the pending return is cancelled
// first, giving a full 5 s again.
void PlayerController::SerGigante(bool minijuego) {
  const float escala = (Personaje == kPersonajeMadre || Personaje == kPersonajePadre) ? 1.5f : 2.f;
  IniciarCambio(escala, Vector3::Scale(_escalaSombraNormal, {2, 1.3f, 1}), _giantGroundedVertPosition);
  MaxHeight = _maxHeightNormal - DiferenciaPosicionVerticalGigante;
  OffsetControl = _offsetControlNormal + DiferenciaPosicionVerticalGigante * 0.5f;
  Gigante = !minijuego;
  if (!minijuego) {
    CancelInvoke("SerNormal");
    Invoke("SerNormal", 5.f);
  }
}

void PlayerController::SerDiminuto(bool minijuego) {
  IniciarCambio(0.5f, Vector3::Scale(_escalaSombraNormal, {0.5f, 0.75f, 1}), _diminutoGroundedVertPosition);
  // The difference is negative by default, so the ceiling rises to 3.3 and the offset falls to
  // 0.35.
  MaxHeight = _maxHeightNormal - DiferenciaPosicionVerticalDiminuto;
  OffsetControl = _offsetControlNormal + DiferenciaPosicionVerticalDiminuto * 0.5f;
  if (!minijuego) {
    CancelInvoke("SerNormal");
    Invoke("SerNormal", 5.f);
  }
}

void PlayerController::SerNormal() {
  IniciarCambio(1, _escalaSombraNormal, _normalGroundedVertPosition);
  MaxHeight = _maxHeightNormal;
  OffsetControl = _offsetControlNormal;
  Gigante = false;
}

void PlayerController::SerIman() {
  Iman = true;
  CancelInvoke("QuitarIman");
  Invoke("QuitarIman", 5.f);
}

void PlayerController::QuitarIman() { Iman = false; }

void PlayerController::Bomba(bool minijuego) {
  const Vector3 p = transform().position();
  for (platform::Collider* c : platform::Physics2D::OverlapCircleAll(p.xy(), 14, MascaraBomba))
    if (auto* pieza = c->gameObject().GetComponent<ShapeController>()) pieza->Estallar();
  if (!minijuego && _mm) _mm->DisparaSonido("Golpetazo");
}

void PlayerController::SetParalizado(bool paralizado) {
  _bParalizado = paralizado;
  if (_mm) {
    _mm->SetPasos(false);
    _mm->ActivarSonidoVuelo(false);
  }
  if (_animator) _animator->SetBool("Paralizado", paralizado);
}

// The flag keeps PushUp from turning the dust back on while the hero stands on the ground.
void PlayerController::StopFX() {
  Polvo(false);
  Trail(false);
  juegoFinalizado_ = true;
}

}  // namespace kelvora
