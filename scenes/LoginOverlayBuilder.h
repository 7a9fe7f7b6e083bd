#pragma once
// The sign-in overlay: the object that carries the sign-in manager, its requests and the panel
// of screens shown over the forest menu. Made once per run by the start-up scene and kept across
// scene loads; a later copy removes itself with its manager.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class LoginOverlayBuilder {
public:
  /// Draw order of the panel among the interface canvases (over every scene, under the ads).
  static constexpr int SortingOrder = 20000;
  static void Create(platform::Scene& scene);
};

}  // namespace kelvora
