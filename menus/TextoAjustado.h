// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a text of the menu within `AnchoMaximo` world units: a translation longer than the room
// the scene gave it goes onto a second line when `AltoMaximo` leaves room for one, and only then
// is drawn smaller, never over its neighbours. Checked after each change of the text (a new
// language).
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
  /// World units of height the text may take; 0: one line, whatever its height.
  float AltoMaximo = 0;

  /// The size the scene gave the text.
  float tamInicial() const { return _tamInicial; }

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
