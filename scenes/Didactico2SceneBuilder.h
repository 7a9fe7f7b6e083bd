// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene "Didactico2": the shape, animal and number puzzles.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class Didactico2SceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
