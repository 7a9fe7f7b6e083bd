// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/RellenoBarra.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace kelvora {

// Draws a bar's fill and animates it towards a target. Fijar either jumps there or starts the
// pulse, and Avanzar, run each frame, closes the gap between tamActual and objetivo; both draw
// through Aplicar.
void RellenoBarra::Aplicar(float tam, platform::Transform& barra, platform::SpriteRenderer* relleno) const {
  if (horizontal) {
    barra.SetLocalScale({tam, 1, 1});
    if (relleno) relleno->material().SetMainTextureScale({std::max(0.f, tam), 1});
  } else {
    barra.SetLocalScale({1, tam, 1});
    if (relleno) relleno->material().SetMainTextureScale({1, tam});
  }
}

void RellenoBarra::Fijar(float p, bool inmediato, platform::Transform& barra, platform::SpriteRenderer* relleno,
                         platform::ParticleEffect* celebracion) {
  if (inmediato) {
    tamActual = p;
    Aplicar(p, barra, relleno);
  } else if (!palpito.activo && p != tamActual) {
    // A loss is judged against the fill shown now, not the old target: with 0.4 shown and 0.8 as
    // old target, a new 0.6 counts as a gain.
    palpito.Empezar(p < tamActual);
    if (celebracion) celebracion->Play(true);
  }
  // After a jump this equals tamActual, so Avanzar has nothing left to move.
  objetivo = p;
}

void RellenoBarra::Avanzar(float dt, float velocidad, platform::Transform& barra, platform::SpriteRenderer* relleno) {
  if (tamActual != objetivo) {
    tamActual = platform::Mathf::MoveTowards(tamActual, objetivo, velocidad * dt);
    Aplicar(tamActual, barra, relleno);
  }
  palpito.Avanzar(dt);
}

}  // namespace kelvora
