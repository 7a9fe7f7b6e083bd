// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The half-second pulse of a bar's holder when an animated change of the bar starts: the holder
// swells and shrinks back, and the picture beside the bar reddens when the change is a loss.
#include <cmath>

#include "platform/math/Vector2.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct PalpitoBarra {
  platform::Ref<platform::Object> padre;
  platform::Vector3 escalaNormal = platform::Vector3::One();
  platform::Ref<platform::SpriteRenderer> caldero;
  bool activo = false;
  bool penalizacion = false;
  float tiempo = 0;

  void Empezar(bool perdida) {
    tiempo = 0;
    activo = true;
    penalizacion = perdida;
  }

  /// Advances the pulse by `dt` game seconds; nothing when none is running.
  void Avanzar(float dt) {
    if (!activo) return;
    tiempo += dt;
    if (tiempo >= 0.5f) {
      tiempo = 0;
      if (padre) padre->transform().SetLocalScale(escalaNormal);
      activo = false;
      return;
    }
    if (padre) padre->transform().SetLocalScale(escalaNormal * (1.25f - std::abs(tiempo - 0.25f)));
    if (penalizacion && caldero) {
      const float g = 2 * std::abs(tiempo - 0.25f) + 0.5f;
      caldero->SetColor({1, g, g, 1});
    }
  }
};

}  // namespace kelvora
