// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in overlay: the panel of screens shown over the forest menu, built under the object
// of the sign-in manager (made once per run by the start-up scene and kept across scene loads;
// a later copy removes itself, panel and all).
namespace kelvora::platform {
class Object;
class Scene;
}

namespace kelvora {

class KVUserLoginManager;

class LoginOverlayBuilder {
public:
  /// Draw order of the panel among the interface canvases (over every scene, under the ads).
  static constexpr int SortingOrder = 20000;
  static void Create(platform::Scene& scene, platform::Object& managerObject, KVUserLoginManager& manager);
};

}  // namespace kelvora
