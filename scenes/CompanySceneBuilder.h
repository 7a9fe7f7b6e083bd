// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up scene "company": the game manager with its definition tables, and the services
// kept for the whole run. The manager loads "Menu" one second after it starts.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class CompanySceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
