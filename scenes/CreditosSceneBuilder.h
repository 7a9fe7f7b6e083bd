// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "creditos": the game's name and its makers, then the libraries, fonts and voice it uses with
// their licences (from the credits file), rolling slowly up; a back button to the menu.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class CreditosSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
