// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Gameplay": the level scene. The level engine and its animated sequences (opening, tutorial,
// end), the container of the laid-out level, the wake and retire zones, the four heroes, the
// HUD, the on-screen buttons, the pause and end screens, the good witch, the sky and the
// background of every witch, the effect pools and the voice.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class GameplaySceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
