// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cauldron's vertical progress bar: the fill grows towards the fraction of the objective
// reached, cropped (not squashed) by the fill's texture scale, and the cauldron pulses for half a
// second when an animated change starts (reddening when the fill goes down).
#include "uianim/RellenoBarra.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class BarraProgreso : public platform::Component {
public:
  platform::Ref<platform::Object> Barra;
  platform::Ref<platform::ParticleEffect> Celebracion;
  /// Bar lengths per second.
  float VelocidadCrecimiento = 0.1f;
  int OrderInLayer = 0;

  /// New fill (at most 1, no lower bound); `inmediato` sets it at once, otherwise it grows
  /// and the holder pulses (a change during a pulse only moves the target).
  void ActualizaBarra(float porcentaje, bool inmediato);
  float objetivo() const { return _relleno.objetivo; }
  float tamActual() const { return _relleno.tamActual; }
  bool palpitando() const { return _relleno.palpito.activo; }

protected:
  void Start() override;
  void Update() override;

private:
  platform::SpriteRenderer* Relleno() const;

  RellenoBarra _relleno;  // vertical, from empty
};

}  // namespace kelvora
