// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "quickLoadScene": one object that brings up the start-up scene (menus/CargaRapida.h).
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class MenuQuickLoadSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
