// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonVolverCreditos.h"

#include "core/KelvoraManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Leaves the credits by touch or by the back key, both through Pulsar, which triggers the camera's
// animator and schedules the menu's load as a named call. While that call is pending, Pulsar knows
// that the way out has begun.
BotonVolverCreditos::BotonVolverCreditos() { DefineOperation("_cargarMenu", [this] { _cargarMenu(); }); }

void BotonVolverCreditos::Start() {
  if (!KelvoraManager::Instance()) {
    platform::Log::Warning("BotonVolverCreditos: no game manager; loading company");
    LoadScene("company");
    return;
  }
  platform::Input::SetTouchesAsMouse(true);
  if (platform::Object* cam = platform::Object::Find("Main Camera")) _animCamera = cam->GetComponent<platform::Animator>();
}

void BotonVolverCreditos::Update() {
  if (platform::Input::BackPressed()) Pulsar();
}

void BotonVolverCreditos::Pulsar() {
  // One way out: a second tap while the camera leaves changes nothing.
  if (IsInvoking("_cargarMenu")) return;
  // The animator is optional: without one the menu still loads after the same second.
  if (_animCamera) _animCamera->SetTrigger("Salir");
  Invoke("_cargarMenu", 1);
}

void BotonVolverCreditos::_cargarMenu() { LoadScene("Menu"); }

}  // namespace kelvora
