// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene "Didactico": the turning-tile jigsaw.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class DidacticoSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
