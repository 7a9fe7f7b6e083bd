// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A background strip that scrolls left with the level (slower by `Parallax`) and jumps one group
// length to the right when it has gone past the left limit, so `ElementosGrupo` copies side by
// side tile the view endlessly.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class LevelManager;

class BackgroundMovement : public platform::Component {
public:
  /// Divisor of the speed; larger is slower.
  float Parallax = 1;
  /// How many copies of the strip stand side by side.
  float ElementosGrupo = 2;

  float speed() const { return _speed; }

protected:
  void Start() override;
  void Update() override;

private:
  float _speed = 3;
  platform::Vector3 _speedVector, _pos, _advanceStep;
  float _width = 0, _leftLimit = 0;
  platform::Ref<LevelManager> _levelManager;
};

}  // namespace kelvora
