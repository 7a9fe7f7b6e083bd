// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ShapeController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/PatronesColor.h"
#include "gameplay/CapasNivel.h"
#include "gameplay/FXPool.h"
#include "gameplay/GroupController.h"
#include "gameplay/LevelManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Object;
using platform::Time;
using platform::Vector3;

namespace {

// Runs one collectable piece from hidden to woken, touched and hidden again. SetForma or
// SetPowerUP chooses its kind, picture, layer and effect pool; Activar shows it, and
// OnTriggerEnter handles the zones and the hero. Tocada sets a state flag and switches the
// collider off, and Update plays that state out over the following frames. The endings meet in
// _desactivar, which clears the flags and puts the piece back at its start. Pool gives null when
// the named object is absent, so its results are checked before use.
FXPool* Pool(const char* nombre) {
  Object* o = Object::Find(nombre);
  return o ? o->GetComponent<FXPool>() : nullptr;
}

}  // namespace

ShapeController::ShapeController() {
  DefineOperation("_desactivar", [this] { _desactivar(); });
}

void ShapeController::Awake() {
  _spriteRenderer = gameObject().GetComponentInChildren<platform::SpriteRenderer>(true);
  _collider = gameObject().GetComponent<platform::BoxCollider>();
  if (Object::Find("GameManager")) {
    if (Object* lm = Object::Find("LevelManager")) _levelManager = lm->GetComponent<LevelManager>();
    _fxPoolExplosion = Pool("FXPoolExplosion");
  }
}

void ShapeController::Start() {
  transform().SetLocalScale({_escalaInicial, _escalaInicial, _escalaInicial});
  // Dividing by the scale keeps size times scale at 1.3: a scale of 0.8 gives a box of 1.625.
  if (_collider) _collider->SetSize({1.3f / _escalaInicial, 1.3f / _escalaInicial});
  if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
  _visible = false;
  _posInicial = transform().localPosition();
  if (FormaMovil && CentradoH) _posInicial.x = 0;
  if (FormaMovil && CentradoV) _posInicial.y = 0;
  _iniciada = true;
}

void ShapeController::SetForma(int forma, int color, bool buena, bool movimiento, bool estrella, bool animal) {
  // Only ever set here, never cleared, so a star stays one on later calls. Stars share kCapaMala
  // with wrong pieces, which leaves this flag to tell them apart.
  if (estrella) _estrella = true;
  MiForma = forma;
  MiColor = color;
  FormaMovil = movimiento;
  _buena = buena;
  if (buena) {
    gameObject().SetLayer(kCapaBuena);
    _fxPool = Pool("FXPoolAcierto");
    _velVuelo = 20;
    // A placeholder: Tocada replaces it with the counter's place when the piece is caught.
    _tDestino = &gameObject();
    _posDestino = {};
  } else {
    gameObject().SetLayer(kCapaMala);
    if (_estrella) {
      _fxPool = Pool("FXPoolEstrella");
      _velVuelo = 12;
      Object* marco = Object::Find("MarcoEstrellas");
      _tDestino = marco;
      _posDestino = marco ? marco->transform().position() : Vector3{};
    } else {
      _fxPool = Pool("FXPoolError");
    }
  }
  if (!_spriteRenderer) return;
  if (_estrella) {
    if (_levelManager) _spriteRenderer->SetPicture(_levelManager->Estrella());
    _escalaInicial = 1;
  } else if (_levelManager) {
    _spriteRenderer->SetPicture(_levelManager->FormaSeleccionada(MiForma, animal, false));
    _spriteRenderer->SetColor(_levelManager->ColorSeleccionado(MiColor));
    PatronesColor::Aplicar(*_spriteRenderer, MiColor);
  }
}

void ShapeController::SetPowerUP(int powerUp) {
  _powerUP = true;
  _escalaInicial = 0.8f;
  gameObject().SetLayer(kCapaMala);
  _fxPool = Pool("FXPoolAcierto");
  if (!_spriteRenderer) return;
  _spriteRenderer->SetColor(platform::Color::White());
  _spriteRenderer->SetPattern(-1, platform::Color::Clear());
  if (_levelManager && !_levelManager->PowerUps().empty()) {
    // Out-of-range numbers take the nearest picture: with four, 7 becomes 3 and -1 becomes 0. The
    // empty check above matters, since the upper bound would then be -1.
    const int n = std::clamp(powerUp, 0, static_cast<int>(_levelManager->PowerUps().size()) - 1);
    _spriteRenderer->SetPicture(_levelManager->PowerUps()[static_cast<std::size_t>(n)]);
  }
}

void ShapeController::AplicarEscala(float escala) {
  _escalaInicial = escala;
  transform().SetLocalScale({escala, escala, escala});
  // Before Start the collider is left alone, as Start sizes it from _escalaInicial.
  if (_iniciada && _collider && escala > 0) _collider->SetSize({1.3f / escala, 1.3f / escala});
}

void ShapeController::SetGrupo(GroupController* gc) { _groupController = gc; }

// The hero's magnet calls this every frame for pieces in range; _atraida makes the repeats do
// nothing.
void ShapeController::SetIman(platform::Transform* jugador) {
  if (_atraida || !jugador) return;
  _atraida = true;
  _tPlayer = &jugador->gameObject();
}

void ShapeController::SetCollider(bool on) {
  if (_collider) _collider->SetEnabled(on);
}

bool ShapeController::colliderActivo() const { return _collider && _collider->enabled(); }

// Restores scale and effect progress because a power-up's ending leaves the piece shrunk to almost
// nothing.
void ShapeController::Activar() {
  if (_spriteRenderer) _spriteRenderer->SetEnabled(true);
  _visible = true;
  SetCollider(true);
  transform().SetLocalScale({_escalaInicial, _escalaInicial, _escalaInicial});
  _progresoEfecto = 0;
}

void ShapeController::ActivarCollider() { SetCollider(true); }

void ShapeController::Estallar() {
  // Played before _desactivar, which moves the transform away from the place of the burst.
  if (_fxPoolExplosion) _fxPoolExplosion->PlayFX(&transform());
  _desactivar();
}

void ShapeController::_desactivar() {
  _volar = _efecto = _caer = _atraida = false;
  _tPlayer.Reset();
  if (_spriteRenderer) {
    _spriteRenderer->SetEnabled(false);
    _spriteRenderer->SetSortingLayerName("Game");
  }
  _visible = false;
  SetCollider(false);
  // Drops the timer Tocada starts for a falling piece, which could otherwise hide the piece after
  // it had been woken again.
  CancelInvoke("_desactivar");
  _velX = 0.2f;
  _velY = 0.2f;
  transform().SetLocalPosition(_posInicial);
  transform().SetLocalRotation(0);
}

void ShapeController::OnTriggerEnter(platform::Collider& other) {
  switch (other.gameObject().layer()) {
    case kCapaDespertar:
      if (!_visible && _groupController) _groupController->ActivarTodos();
      break;
    case kCapaRetirar:
      _desactivar();
      break;
    case kCapaJugador:
      Tocada();
      break;
    default:
      break;
  }
}

void ShapeController::Tocada() {
  if (!_levelManager || _levelManager->Terminado()) return;
  // The collider doubles as the mark of an untouched piece: it goes off below, so a second contact
  // cannot count or penalise again.
  if (!colliderActivo()) return;
  if (_powerUP) {
    _atraida = false;
    _efecto = true;
  } else if (_buena || _estrella) {
    _atraida = false;
    _volar = true;
    platform::Transform* destino = _buena ? _levelManager->GetContadorDestino() : nullptr;
    if (_buena) {
      _tDestino = destino ? &destino->gameObject() : nullptr;
      _posDestino = destino ? destino->position() : Vector3{};
    } else if (_tDestino) {
      _posDestino = _tDestino->transform().position();
    }
    if (_spriteRenderer) _spriteRenderer->SetSortingLayerName("FX");
  } else {
    _caer = true;
    _levelManager->Penalizar(true);
    Invoke("_desactivar", 5.f);
  }
  SetCollider(false);
  // A power-up reports to its group at once; a good piece or star does so on arrival in Update,
  // and a wrong piece does not report.
  if (_powerUP) {
    if (_fxPool) _fxPool->PlayFX(&transform());
    if (_groupController) _groupController->FormaRecogida();
  }
}

void ShapeController::Update() {
  const float dt = Time::DeltaTime();
  if (_efecto) {
    _progresoEfecto = std::min(1.f, _progresoEfecto + _velocidadEfecto * dt);
    const float s = _escalaInicial * (1 - _progresoEfecto);
    transform().SetLocalScale({s, s, s});
    if (_progresoEfecto >= 0.99f) _desactivar();
  } else if (_caer) {
    _velY -= dt;
    transform().SetPosition(transform().position() + Vector3{_velX, _velY, 0});
    transform().SetLocalRotation(transform().localRotation() - _velA * dt);
  } else if (_volar) {
    // MoveTowards does not overshoot, so the distance test is met on arrival. The effect and the
    // group's notice come before _desactivar, which sends the piece back to its start.
    const Vector3 p = Vector3::MoveTowards(transform().position(), _posDestino, _velVuelo * dt);
    transform().SetPosition(p);
    if (Vector3::Distance(p, _posDestino) < 0.01f) {
      if (_fxPool) _fxPool->PlayFX(_tDestino ? &_tDestino->transform() : nullptr);
      if (_groupController) _groupController->FormaRecogida();
      _desactivar();
    }
  } else if (_atraida) {
    if (_tPlayer)
      transform().SetPosition(Vector3::MoveTowards(transform().position(), _tPlayer->transform().position(), 12 * dt));
  } else if (_visible) {
    const float t = Time::TimeSinceLevelLoad();
    constexpr float kDosPi = 2 * std::numbers::pi_v<float>;
    // Phases are in whole turns: a DesfaseH of 0.25 puts the piece at +AmplitudH when t is 0.
    if (FormaMovil)
      transform().SetLocalPosition({_posInicial.x + AmplitudH * std::sin(kDosPi * (t * FrecuenciaH + DesfaseH)),
                                    _posInicial.y + AmplitudV * std::sin(kDosPi * (t * FrecuenciaV + DesfaseV)), 0});
    if (_estrella || _powerUP) {
      // Pulses by a fifth either way: a power-up at 0.8 ranges from 0.64 to 0.96.
      const float s = _escalaInicial * (1 + 0.2f * std::sin(12 * t));
      transform().SetLocalScale({s, s, 1});
    }
  }
}

}  // namespace kelvora
