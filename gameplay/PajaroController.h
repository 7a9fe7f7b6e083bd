// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bird hazard's flight: once woken it rocks 10 degrees each way (or, switched to bobbing, rises
// and sinks 1.5 units); it travels only with the world and sleeps again in the retire zone.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class PajaroController : public platform::Component {
public:
  /// Switches between rocking (false) and bobbing about the height it has now (true).
  void SetMovimientoVertical(bool activar);
  bool activo() const { return _activo; }

protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

private:
  bool _movimientoVertical = false;
  bool _activo = false;
  platform::Vector3 _angulo;  // rotation at start (degrees about x, y, z); z is rewritten
  float _fase = 0;
  float _amplitud = 10;
  float _twopi = 6.2831855f;
  platform::Vector3 _posicion;
  float _alturaInicio = 0;
  float _amplitudVertical = 1.5f;
  float _faseVertical = 0;
};

}  // namespace kelvora
