// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A delivered shape in the house: it shows the shape caught in the level and bounces into the
// witch's cauldron over and over (clip "EntregaForma", whose end calls finAnimacion) until the
// delivery time is up.
#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class MusicManager;

class FormaEntregada : public platform::Component {
public:
  FormaEntregada();

  bool _repetir = false;
  platform::Ref<platform::Animator> _anim;
  platform::Ref<platform::ParticleEffect> ParticulasLlegada;
  platform::Ref<platform::SpriteRenderer> _sr;
  platform::Ref<MusicManager> _mm;

  /// Starts bouncing; no new bounce begins after `tiempo` seconds when it is above 0.
  void Comenzar(float tiempo);
  void Parar();
  void lanzarAnimacion();
  void finAnimacion();

protected:
  void Awake() override;
};

}  // namespace kelvora
