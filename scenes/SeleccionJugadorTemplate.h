// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu's character screen "SeleccionJugador": the big figure of the pick, its stars, the
// four icons (the freed ones white, the others gray with a padlock), the confirm mark, play and
// back. Returns the screen's animator, which the menu opens and shuts.
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class SeleccionJugadorTemplate {
public:
  /// Builds the screen under `menu`, shown at height `altura` (the forest's).
  static platform::Animator& Create(platform::Object& menu, float altura);
};

}  // namespace kelvora
