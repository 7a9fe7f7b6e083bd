#include "gameplay/ControlRiloUI.h"

#include <algorithm>

#include "core/KelvoraManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

void ControlRiloUI::Start() {
  KelvoraManager* gm = KelvoraManager::Instance();
  if (gm && gm->GetPersonaje(false) != _personaje) gameObject().SetActive(false);
}

void ControlRiloUI::LateUpdate() {
  if (!_character || !_slider) return;
  platform::Vector3 p = _slider->transform().position();
  p.y = std::clamp(_character->transform().position().y + _offsetY, _minY, _maxY);
  _slider->transform().SetPosition(p);
}

}  // namespace kelvora
