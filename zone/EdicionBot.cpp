// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/EdicionBot.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "zone/EdicionManager.h"

namespace kelvora {

using platform::Input;
using platform::TouchPhase;

void EdicionBot::Update() {
  EdicionManager* em = EdicionManager::Instance();
  platform::Camera* cam = platform::Camera::Main();
  if (!em || !cam) return;
  if (_abajo) {
    if (em->colocado()) {
      // The part is on its way to its place: the finger comes up.
      Input::FeedTouch(0, TouchPhase::Ended, cam->WorldToScreen(_dedo));
      _abajo = false;
      _espera = Pausa;
      return;
    }
    const platform::Vector3 lugar{em->destinoFinalParte().x, em->destinoFinalParte().y, 0};
    if (_dedo == lugar) {
      // Over the part's place and still held: the finger lets go there.
      Input::FeedTouch(0, TouchPhase::Ended, cam->WorldToScreen(_dedo));
      _abajo = false;
      _espera = Pausa;
      return;
    }
    _dedo = platform::Vector3::MoveTowards(_dedo, lugar, Velocidad * platform::Time::DeltaTime());
    Input::FeedTouch(0, TouchPhase::Moved, cam->WorldToScreen(_dedo));
    return;
  }
  if (em->terminado() || em->arrastrando() || em->colocado()) return;
  platform::Object* parte = em->contenedorParte();
  if (!parte || !parte->activeInHierarchy()) return;
  if (_espera > 0) {
    _espera -= platform::Time::DeltaTime();
    return;
  }
  _dedo = parte->transform().position();
  Input::FeedTouch(0, TouchPhase::Began, cam->WorldToScreen(_dedo));
  _abajo = true;
}

}  // namespace kelvora
