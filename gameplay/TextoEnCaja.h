// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fits the text mesh on its object into a box: the text is drawn at `Tamanno` when it fits,
// goes onto a second line when the box has the height for it, and only then shrinks (never
// grows) until it fits, so the longest translation of any language stays inside its panel. Re-fitted whenever the text or its font changes (a language change, a new title).
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class TextoEnCaja : public platform::Component {
public:
  /// Width and height of the box in the text's own units (before its object's scale).
  platform::Vector2 Caja{4, 1};
  /// The size wanted when the text fits; 0 takes the mesh's size when the scene starts.
  float Tamanno = 0;

  /// Fits now.
  void Ajustar();
  platform::TextMesh* texto() const { return _texto.Get(); }

protected:
  void Start() override;
  void LateUpdate() override;

private:
  platform::Ref<platform::TextMesh> _texto;
  std::string _ultimo;
  std::string _original;  // the text as given, before a line break of ours
  std::string _fuente;
};

}  // namespace kelvora
