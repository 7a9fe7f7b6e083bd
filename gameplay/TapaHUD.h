// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On a screen that covers the level at its end (end, lost, minigame end): while it shows, the
// HUD's play buttons under the veil stop catching touches (their colliders are off) or go away
// where the screen has a button of its own for the same thing, so no tap meant for the screen,
// or for a balloon rising past them, lands on them. An end screen stays until the scene is left.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class TapaHUD : public platform::Component {
public:
  /// Still drawn under the veil, but catching no touch.
  std::vector<platform::Ref<platform::Object>> Botones;
  /// Switched off while the screen shows (the screen has its own, e.g. its replay button).
  std::vector<platform::Ref<platform::Object>> Ocultar;

protected:
  void OnEnable() override;
};

}  // namespace kelvora
