// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/AyudaGameplay.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

void AyudaGameplay::Start() {
  _sr = gameObject().GetComponentInChildren<platform::SpriteRenderer>(true);
  // Hidden until the input controller asks for it: white at alpha 0, applied at once, so the
  // first frame of a level never flashes the hint.
  _color = platform::Color(1, 1, 1, 0);
  if (_sr) _sr->SetColor(_color);
  _pos = transform().position();
  _p1 = {_pos.x - 2, -5};
  _p2 = {_pos.x + 0.5f, 5};
}

void AyudaGameplay::Mostrar(bool visible) {
  if (!visible) _color.a = 0;
  _visible = visible;
}

void AyudaGameplay::Update() {
  const float dt = platform::Time::DeltaTime();
  if (_visible) _color.a = platform::Mathf::MoveTowards(_color.a, 1, dt);
  if (_sr) _sr->SetColor(_color);
  _col2D = platform::Physics2D::OverlapArea(_p1, _p2, MascaraFormas);
  if (_col2D) _pos.y = platform::Mathf::Lerp(_pos.y, _col2D->transform().position().y - 1, 4 * dt);
  transform().SetPosition(_pos);
}

}  // namespace kelvora
