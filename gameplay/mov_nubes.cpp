// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/mov_nubes.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

void mov_nubes::Start() { _posInicial = transform().position(); }

void mov_nubes::Update() {
  // A long stall (a pause ending, a slow load) must not fling the cloud far off.
  const float dt = std::min(platform::Time::DeltaTime(), 1.f);
  platform::Vector3 p = transform().position();
  p.x -= _velocidad * dt;
  if (p.x < std::trunc(-16 * _posInicial.x)) p = _posInicial;
  transform().SetPosition(p);
}

void mov_nubes::OnBecameInvisible() { transform().SetPosition(_posInicial); }

}  // namespace kelvora
