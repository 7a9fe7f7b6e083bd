// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shrinks a text (never grows it) so it stays within a width, whatever the language puts in it:
// titles and labels keep clear of the corner buttons and of each other.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class AjusteTexto : public platform::Component {
public:
  /// The widest the text may stand, world units.
  float AnchoMaximo = 10;

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  platform::Vector3 _escalaBase = platform::Vector3::One();
};

}  // namespace kelvora
