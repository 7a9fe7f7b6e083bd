// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene "ZonaDidactica": the hub of the didactic zone.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class ZonaDidacticaSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
