// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/LoadCompany.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace kelvora {

// Starts loading the next scene in the background while a routine turns the wheel once a frame.
// The load waits for CargaRetardada, a named operation, to allow its activation.
LoadCompany::LoadCompany() { DefineOperation("CargaRetardada", [this] { CargaRetardada(); }); }

void LoadCompany::Start() {
  StartRoutine(C_Girar());
  operation = platform::Engine::Current().LoadSceneAsync("company");
  if (!operation) platform::Log::Error("LoadCompany: the start-up scene could not be loaded");
}

platform::Routine LoadCompany::C_Girar() {
  while (true) {
    if (_loading) {
      platform::Transform& t = _loading->transform();
      // Scaling by the frame time makes the speed independent of the frame rate: at 80 a full turn
      // takes 4.5 s.
      t.SetLocalRotation(t.localRotation() + vectorForward.z * platform::Time::DeltaTime() * rotateSpeed);
    }
    co_await platform::NextFrame{};
  }
}

void LoadCompany::CargaRetardada() {
  // The operation is null when the load could not start; the call then does nothing.
  if (operation) operation->allowSceneActivation = true;
}

}  // namespace kelvora
