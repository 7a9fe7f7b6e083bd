#pragma once
// One slot of the bonus counter.
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct FormaBonus {
  platform::Ref<platform::SpriteRenderer> Hueco;
  platform::Ref<platform::SpriteRenderer> Forma;
  platform::Ref<platform::SpriteRenderer> Multicolor;
  platform::Ref<platform::ParticleEffect> FX;
};

}  // namespace kelvora
