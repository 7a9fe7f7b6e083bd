// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/CinematicaManager.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "menus/Fundido.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

CinematicaManager::CinematicaManager() {
  DefineOperation("Fundido", [this] {
    const platform::AnimationEvent* e = platform::Animator::CurrentEvent();
    Fundido(e ? e->floatParameter : 1.f);
  });
  DefineOperation("cargarMenu", [this] { cargarMenu(); });
}

void CinematicaManager::Start() {
  if (!KelvoraManager::Instance()) {
    platform::Log::Warning("CinematicaManager: no game manager; loading company");
    _cargando = true;
    LoadScene("company");
    return;
  }
  platform::Input::SetTouchesAsMouse(true);
  _animator = gameObject().GetComponent<platform::Animator>();
  if (platform::Object* cam = platform::Object::Find("Main Camera")) _fundido = cam->GetComponent<kelvora::Fundido>();
  // Seen from its first frame: a run cut short during the film starts on the title next time.
  DataManager::SetCinematica(1);
  platform::Log::Info("CinematicaManager: the film starts; marked as seen");
}

void CinematicaManager::Fundido(float objetivo) { _fundidoObjetivo = std::clamp(objetivo, 0.f, 1.f); }

void CinematicaManager::Update() {
  if (!_fundido || _cargando) return;
  float& alpha = _fundido->Alpha;
  if (alpha == _fundidoObjetivo) {
    // Black already and meant to stay so (skipped before the fade-in moved): go on all the same.
    if (alpha >= 1.f) cargarMenu();
    return;
  }
  const float paso = _fundidoSpeed * platform::Time::DeltaTime();
  alpha = alpha < _fundidoObjetivo ? std::min(alpha + paso, _fundidoObjetivo) : std::max(alpha - paso, _fundidoObjetivo);
  if (alpha == 1.f) cargarMenu();
}

void CinematicaManager::cargarMenu() {
  if (_cargando) return;
  _cargando = true;
  LoadScene("EleccionNivel");
}

}  // namespace kelvora
