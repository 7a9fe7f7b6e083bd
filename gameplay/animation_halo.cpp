// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/animation_halo.h"

#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// About the backward axis (0, 0, −1): clockwise on screen.
void animation_halo::Update() { transform().Rotate(-speedRotate * platform::Time::DeltaTime()); }

}  // namespace kelvora
