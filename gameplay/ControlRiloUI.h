#pragma once
// The height gauge of the mother: a marker slides up and down with her height.
// Switched off when the scene starts if another character is played.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class ControlRiloUI : public platform::Component {
public:
  /// Which character (0 to 3) the gauge belongs to.
  int _personaje = 0;
  platform::Ref<platform::Object> _character;
  platform::Ref<platform::Object> _slider;
  float _minY = 0, _maxY = 1, _offsetY = 0;

protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace kelvora
