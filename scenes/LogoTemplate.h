// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The company logo of the start-up scene: a cream screen with the game's logo, its jingle on
// the logo object and the spoken name on "VozEntrada" (LogoScript), and the camera that shows it.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class LogoTemplate {
public:
  static void Create(platform::Scene& scene);
};

}  // namespace kelvora
