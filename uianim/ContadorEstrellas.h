// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The star counter ("MarcoEstrellas"): the stars saved so far plus those won now, green while
// the level has won some (dark otherwise, on the light frame). A change of the stars won bursts
// the celebration and pulses the counter for half a second, up to 1.25 times its size and back.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class ParticleEffect;
class TextMesh;
}  // namespace kelvora::platform

namespace kelvora {

class ContadorEstrellas : public platform::Component {
public:
  platform::Ref<platform::TextMesh> NumeroEstrellas;
  platform::Ref<platform::ParticleEffect> Celebracion;

  void SetEstrellasProvisionales(int cantidad);
  void SetEstrellasDefinitivas(int cantidad);
  int provisionales() const { return _estrellasProvisionales; }
  int definitivas() const { return _estrellasDefinitivas; }
  bool palpitando() const { return _palpito; }

protected:
  void Awake() override;
  void Update() override;

private:
  void Mostrar();

  int _estrellasProvisionales = 0;
  int _estrellasDefinitivas = 0;
  bool _palpito = false;
  float _tiempoPalpito = 0;
  platform::Vector3 _escalaNormal = platform::Vector3::One();
};

}  // namespace kelvora
