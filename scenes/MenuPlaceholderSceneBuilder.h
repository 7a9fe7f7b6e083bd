#pragma once
// "Menu" until the forest menu is built: one object that says so.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class MenuPlaceholderSceneBuilder {
public:
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
