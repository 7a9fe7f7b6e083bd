// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/InputController.h"

#include "core/KelvoraManager.h"
#include "core/Personajes.h"
#include "gameplay/AyudaGameplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Input;
using platform::Object;
using platform::TouchPhase;

// Reads touches each frame and sends them to the hero, the on-screen buttons or the tutorial
// counter. Start finds the level, its active avatar's player and the help hint, and Update does
// nothing until all three exist. Within a frame the first touch that is not on a button steers the
// hero, and a frame without one releases the push.
void InputController::Start() {
  if (Object* o = Object::Find("Ayuda")) _ayuda = o->GetComponent<AyudaGameplay>();
  if (Object* o = Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
  if (_lm)
    if (Object* avatar = _lm->GetAvatar()) _playerController = avatar->GetComponentInChildren<PlayerController>();
  if (KelvoraManager* gm = KelvoraManager::Instance()) _personaje = gm->GetPersonaje(false);
}

void InputController::Boton(Object& boton) {
  const std::string& n = boton.name();
  if (n == "BotonAtras" || n == "BotonHome")
    _lm->AbortLevel();
  else if (n == "BotonRepetir")
    _lm->RepetirGameplay();
  else
    _lm->Pausar(!_lm->JuegoEnPausa());
}

void InputController::ContadorToques() {
  const float t = platform::Time::TimeSinceLevelLoad();
  if (t - _ultimoFlappy < 1) {
    // The first tap only sets the time; four more, each under a second after the last, show the
    // tutorial. Taps at 3.0, 3.5, 4.0, 4.5 and 5.0 count 0, 1, 2, 3, 4.
    _ultimoFlappy = t;
    if (++_countFlappy >= 4) {
      _tutorialMostrado = true;
      _countFlappy = 0;
      _lm->MostrarTutorial();
    }
  } else {
    _countFlappy = 0;
    _ultimoFlappy = t;
  }
}

void InputController::Update() {
  if (!_playerController || !_lm || !_ayuda) return;
  platform::Camera* cam = platform::Camera::Main();
  const bool pausado = _lm->JuegoEnPausa();
  bool pushed = false;
  for (const platform::Touch& touch : Input::Touches()) {
    // Lifted fingers count as taps only for this character, and only until the tutorial has been
    // shown this way.
    if (touch.phase == TouchPhase::Ended && _personaje == kPersonajeHeroe && !_tutorialMostrado) {
      ContadorToques();
      continue;
    }
    if (touch.phase == TouchPhase::Canceled) continue;
    const platform::Vector3 punto = cam ? cam->ScreenToWorld(touch.position) : platform::Vector3{};
    if (platform::Collider* boton = platform::Physics2D::OverlapPoint(punto.xy(), MascaraBotones)) {
      if (touch.phase == TouchPhase::Began) Boton(boton->gameObject());
      // A button may have left the scene or the level: nothing else this frame.
      if (!_lm || !_playerController) return;
      // A finger held on a button is used up here, so it never pushes the hero as well.
      continue;
    }
    if (!pushed && !pausado && touch.phase != TouchPhase::Ended) {
      _playerController->PushUp(true, punto);
      pushed = true;
    }
  }
  if (!pushed) _playerController->PushUp(false);

  if (Input::BackPressed()) _lm->Pausar(!_lm->JuegoEnPausa());

  // Idle time builds up only for character 0 during free play; a push, pause, block or tutorial
  // sets it back to zero.
  if (pushed || _lm->JuegoEnPausa() || _playerController->Blocked || _lm->MostrandoTutorial() || _personaje != 0)
    _tiempoInactivo = 0;
  else
    _tiempoInactivo += platform::Time::DeltaTime();
  _ayuda->Mostrar(_tiempoInactivo > 5);
}

}  // namespace kelvora
