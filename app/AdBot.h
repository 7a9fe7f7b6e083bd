// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bot's way with ads: it looks at an ad for a moment and closes it with a real touch on its
// close button, as a parent would. It never taps an install button or a link.
#include "platform/scene/Component.h"

namespace kelvora {

class AdBot : public platform::Component {
public:
  /// Real seconds an ad stays on screen before the bot closes it.
  float Espera = 1.5f;

  /// Puts the bot on a surviving object, once per run.
  static void Enable();

protected:
  void Update() override;

private:
  double visibleDesde_ = -1;
  bool pulsando_ = false;
};

}  // namespace kelvora
