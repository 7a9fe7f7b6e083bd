// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The age entry scene "EleccionNivel": a number pad beside the box showing the typed age, the
// confirm and back buttons, and the mode marks the end clip shows before it loads "Menu".
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class EleccionNivelSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
