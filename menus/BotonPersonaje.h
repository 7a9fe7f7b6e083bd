// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A character button of the house: padlock, frame, touch area and the halo of the current one.
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class CircleCollider;
class SpriteRenderer;
}  // namespace kelvora::platform

namespace kelvora {

struct BotonPersonaje {
  platform::Ref<platform::SpriteRenderer> Candado;
  platform::Ref<platform::SpriteRenderer> Fondo;
  platform::Ref<platform::CircleCollider> Boton;
  platform::Ref<platform::SpriteRenderer> Halo;
};

}  // namespace kelvora
