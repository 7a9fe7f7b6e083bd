// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fade over the whole screen, on the camera: `FadeTexture` (or plain colour) tinted with the
// red, green and blue of `FadeColor` at opacity `Alpha`; nothing is drawn at 0. A scene using it
// starts black (Alpha 1).
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class FadeQuad;
}

namespace kelvora {

class Fundido : public platform::Component {
public:
  platform::Color FadeColor = platform::Color(0, 0, 0, 1);
  /// Picture resource stretched over the screen; empty draws the colour alone.
  std::string FadeTexture;
  float Alpha = 1;

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  platform::Ref<platform::FadeQuad> _quad;
};

}  // namespace kelvora
