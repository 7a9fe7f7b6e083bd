// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The witch-building scene ("Edicion"): the six witches side by side, each in her glade with her
// cage, and for each of her changes of state the parts to drag onto her; the controller with its
// closing animation, the input, the pointing hand, the sparks and the confetti.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

struct EdicionSceneBuilder {
  static void Build(platform::Scene& scene);
  /// Physics layers of the draggable parts and of the witches.
  static constexpr int kCapaParte = 20;
  static constexpr int kCapaBruja = 21;
  /// World x of witch `bruja` (1..6): far enough apart that no screen shows two glades.
  static float PosicionX(int bruja) { return 60.f * static_cast<float>(bruja - 1); }
};

}  // namespace kelvora
