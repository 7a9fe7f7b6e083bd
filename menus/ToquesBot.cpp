// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/ToquesBot.h"

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Input;
using platform::TouchPhase;

namespace {
// Plays queued taps as touches of one fixed finger, going down in one Update and up in the next;
// Decidir is asked for more once the queue is empty.
constexpr int kDedo = 3;
}

void ToquesBot::Tocar(std::string nombre) { _cola.push_back(std::move(nombre)); }

void ToquesBot::Update() {
  if (_levantar) {
    // Lifts at the stored point, even if the object has moved or gone since.
    Input::FeedTouch(kDedo, TouchPhase::Ended, {_x, _y});
    _levantar = false;
    return;
  }
  if (_cola.empty()) {
    Decidir();
    // Reset after Decidir, so a tap it has just queued still waits the full Pausa.
    _espera = 0;
    return;
  }
  _espera += platform::Time::UnscaledDeltaTime();
  if (_espera < Pausa) return;
  _espera = 0;
  const std::string nombre = _cola.front();
  _cola.pop_front();
  platform::Object* o = platform::Object::Find(nombre);
  platform::Camera* cam = platform::Camera::Main();
  if (!o || !o->activeInHierarchy() || !cam) {
    platform::Log::Warning("Autoplay: nothing called \"" + nombre + "\" to tap");
    return;
  }
  const platform::Vector2 p = cam->WorldToScreen(o->transform().position());
  _x = p.x;
  _y = p.y;
  Input::FeedTouch(kDedo, TouchPhase::Began, p);
  _levantar = true;
}

}  // namespace kelvora
