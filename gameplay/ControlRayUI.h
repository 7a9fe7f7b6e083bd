#pragma once
// The height gauge of the little one: its background shrinks as she climbs (it runs the other way).
// Switched off when the scene starts if another character is played.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class ControlRayUI : public platform::Component {
public:
  /// Which character (0 to 3) the gauge belongs to.
  int _personaje = 0;
  platform::Ref<platform::Object> _character;
  platform::Ref<platform::Object> _fondoSlider;
  float _min = 0, _max = 1, _offset = 0;

protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace kelvora
