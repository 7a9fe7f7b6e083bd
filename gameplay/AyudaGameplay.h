// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help hint: a pointer that pops out at once when the child touches the screen and fades in
// over a second once the input controller says the child has been idle; it slides up and down to
// settle one unit below the catchable shape in the strip just ahead of the hero.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Collider;
class SpriteRenderer;
}  // namespace kelvora::platform

namespace kelvora {

class AyudaGameplay : public platform::Component {
public:
  /// Physics layers of the catchable shapes (a bit per layer), set in the scene.
  int MascaraFormas = 0;

  /// Called every frame by the input controller; false hides it at once.
  void Mostrar(bool visible);
  bool visible() const { return _visible; }
  float alpha() const { return _color.a; }

protected:
  void Start() override;
  void Update() override;

private:
  platform::Ref<platform::SpriteRenderer> _sr;
  platform::Color _color = platform::Color::White();
  platform::Vector3 _pos;
  bool _visible = false;
  platform::Ref<platform::Collider> _col2D;
  platform::Vector2 _p1, _p2;
};

}  // namespace kelvora
