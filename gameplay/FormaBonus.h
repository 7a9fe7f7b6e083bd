// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One slot of the bonus counter: its outline, the shape that fills it, the many-coloured overlay
// for "any colour", the copies that fly to the star frame, and the burst played on a fill.
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct FormaBonus {
  platform::Ref<platform::SpriteRenderer> Hueco;
  platform::Ref<platform::SpriteRenderer> Forma;
  platform::Ref<platform::SpriteRenderer> Multicolor;
  platform::Ref<platform::SpriteRenderer> FormaFX;
  platform::Ref<platform::SpriteRenderer> MulticolorFX;
  platform::Ref<platform::ParticleEffect> FX;
};

}  // namespace kelvora
