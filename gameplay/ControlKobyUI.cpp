#include "gameplay/ControlKobyUI.h"

#include <algorithm>

#include "core/KelvoraManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

void ControlKobyUI::Start() {
  KelvoraManager* gm = KelvoraManager::Instance();
  if (gm && gm->GetPersonaje(false) != _personaje) gameObject().SetActive(false);
}

void ControlKobyUI::LateUpdate() {
  if (!_character || !_fondoSlider) return;
  platform::Vector3 s = _fondoSlider->transform().localScale();
  s.y = std::clamp(_character->transform().position().y + _offset, _min, _max);
  _fondoSlider->transform().SetLocalScale(s);
}

}  // namespace kelvora
