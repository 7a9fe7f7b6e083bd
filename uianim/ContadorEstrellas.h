#pragma once
// The star counter ("MarcoEstrellas"): the stars saved so far plus those won now, green while
// the level has won some (dark otherwise, on the light frame). Kept small for now: no pulse or
// burst.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class ContadorEstrellas : public platform::Component {
public:
  void SetEstrellasProvisionales(int cantidad);
  void SetEstrellasDefinitivas(int cantidad);
  int provisionales() const { return _estrellasProvisionales; }

protected:
  void Awake() override;

private:
  void Mostrar();

  platform::Ref<platform::TextMesh> NumeroEstrellas;
  int _estrellasProvisionales = 0;
  int _estrellasDefinitivas = 0;
};

}  // namespace kelvora
