// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a text of the zone within its room, whatever the language puts in it: a translation too
// wide for `AnchoMaximo` takes a second line when `AltoMaximo` has the height for one, and only
// then is drawn smaller, so titles and labels keep clear of the corner buttons and of each other.
// Laid out again whenever the text or its font changes (a new title, a language).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class AjusteTexto : public platform::Component {
public:
  /// The widest the text may stand, world units.
  float AnchoMaximo = 10;
  /// The height it may take, world units; 0: one line, whatever its height.
  float AltoMaximo = 0;

  /// The size the scene gave the text, which it keeps when it fits.
  float tamInicial() const { return _tamInicial; }

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  platform::Ref<platform::TextMesh> _texto;
  float _tamInicial = 1;
  std::string _ultimo;    // the text as laid out
  std::string _original;  // the text as given, before a line break of ours
  std::string _fuente;
};

}  // namespace kelvora
