// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene "Didactico3": sums, subtractions and counting series.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class Didactico3SceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
