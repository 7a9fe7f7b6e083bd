// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An instruction a child must follow, shown as the text of its object's Localizator: the voice
// says it in the voice language when it appears, and again whenever the child taps it, so a
// child who cannot read yet knows what to do.
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class Consigna : public platform::Component {
public:
  /// The display key said; the Localizator's key on the same object when left empty.
  std::string Clave;

  /// Says it now (when a voice manager is there to speak).
  void Decir();
  bool ReactsToTouch() const override { return true; }

protected:
  /// Showing it (the scene's start, or the object switched on) says it on the next frame, once the
  /// scene's voice manager has read the saved voice settings.
  void OnEnable() override { _pendiente = true; }
  void Update() override;
  void OnTouched() override { Decir(); }

private:
  bool _pendiente = false;
};

}  // namespace kelvora
