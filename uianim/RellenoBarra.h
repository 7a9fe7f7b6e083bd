// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the cauldron's progress bar and the life bar share: a fill that grows towards its target
// at a set speed without overshoot, cropped (not squashed) by its texture scale, along one axis,
// and the pulse of its holder that an animated change starts (with the holder's burst).
#include "platform/scene/EngineClasses.h"
#include "uianim/PalpitoBarra.h"

namespace kelvora {

struct RellenoBarra {
  /// Horizontal (the life bar) or vertical (the cauldron).
  bool horizontal = false;
  float objetivo = 0;
  float tamActual = 0;
  PalpitoBarra palpito;

  /// A new target `p` (already bounded by the bar): at once, or animated with a pulse and the
  /// burst unless a pulse runs (then only the target moves).
  void Fijar(float p, bool inmediato, platform::Transform& barra, platform::SpriteRenderer* relleno,
             platform::ParticleEffect* celebracion);
  /// One frame: the fill moves towards the target by at most `velocidad` × `dt`; the pulse runs.
  void Avanzar(float dt, float velocidad, platform::Transform& barra, platform::SpriteRenderer* relleno);
  /// Shows fill `tam`: the bar's scale along its axis and the fill's texture crop.
  void Aplicar(float tam, platform::Transform& barra, platform::SpriteRenderer* relleno) const;
};

}  // namespace kelvora
