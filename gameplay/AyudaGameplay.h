#pragma once
// The help hint that fades in when the child has not touched the screen for a while.
// Kept small for now: it fades in and out but does not yet follow the shape ahead.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class AyudaGameplay : public platform::Component {
public:
  /// Called every frame by the input controller; false hides it at once.
  void Mostrar(bool visible);
  bool visible() const { return _visible; }

protected:
  void Start() override;
  void Update() override;

private:
  platform::Ref<platform::SpriteRenderer> _sr;
  float _alpha = 0;
  bool _visible = false;
};

}  // namespace kelvora
