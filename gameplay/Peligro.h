// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A moving hazard (ground animal, flying witch): sits on a child of the hazard's holder and moves
// the holder once the wake zone has woken it; touching the hero costs life.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class LevelManager;

class Peligro : public platform::Component {
public:
  bool activo() const { return _activo; }

protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

private:
  platform::Transform& Soporte();

  platform::Ref<LevelManager> _lm;
  bool _activo = false;
  float _velocidad = -2;
  bool _bamboleo = false;
  platform::Vector3 _posicion;
  float _anguloInicial = 0;
  platform::Vector3 _posInicial;
};

}  // namespace kelvora
