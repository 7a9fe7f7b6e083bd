// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/BackgroundMovement.h"

#include "gameplay/LevelManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Scrolls a strip by advancing its own _pos and writing that to the transform each frame. Start
// derives the wrap limit and step from the sprite's width; Update recomputes the velocity only
// when the level's speed changes.
void BackgroundMovement::Start() {
  if (platform::Object* o = platform::Object::Find("LevelManager")) _levelManager = o->GetComponent<LevelManager>();
  _speedVector = platform::Vector3{-1, 0, 0} * (_speed / Parallax);
  _pos = transform().position();
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>()) _width = sr->worldBounds().size().x;
  _leftLimit = -0.5f * _width * ElementosGrupo;
  _advanceStep = platform::Vector3{1, 0, 0} * (ElementosGrupo * _width);
}

void BackgroundMovement::Update() {
  if (_levelManager && _speed != _levelManager->LevelSpeed()) {
    _speed = _levelManager->LevelSpeed();
    _speedVector = platform::Vector3{-1, 0, 0} * (_speed / Parallax);
  }
  _pos = _pos + _speedVector * platform::Time::DeltaTime();
  // With a width of 20 and 2 copies, the limit is -20 and the step 40: -20.1 becomes 19.9, keeping
  // the overshoot.
  if (_pos.x < _leftLimit) _pos = _pos + _advanceStep;
  transform().SetPosition(_pos);
}

}  // namespace kelvora
