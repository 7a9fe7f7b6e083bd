// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A star won in the level that flies, spinning and bulging sideways, into the star frame
// ("MarcoEstrellas") in about 0.9 s and bursts there.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class EstrellaEntregada : public platform::Component {
public:
  platform::Ref<platform::ParticleEffect> ParticulasLlegada;
  platform::Vector3 _posDestino;
  platform::Vector3 _tamDestino = platform::Vector3::One() * 0.15f;
  platform::Vector3 _posOrigen;
  platform::Vector3 _tamOrigen;
  float _progreso = 0;
  float _variacion = 0;
  float _rotacion = 0;
  platform::Ref<platform::SpriteRenderer> _sr;
  bool _volando = false;

  void Entregar();
  bool volando() const { return _volando; }

protected:
  void Awake() override;
  void Update() override;
};

}  // namespace kelvora
