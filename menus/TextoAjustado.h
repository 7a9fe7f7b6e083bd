#pragma once
// Keeps a text of the menu within `AnchoMaximo` world units: a translation longer than the room
// the scene gave it is drawn smaller, never over its neighbours. Checked after each change of
// the text (a new language).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class TextoAjustado : public platform::Component {
public:
  float AnchoMaximo = 2;

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  platform::Ref<platform::TextMesh> _texto;
  float _tamInicial = 1;
  std::string _medido;
  bool _hecho = false;
};

}  // namespace kelvora
