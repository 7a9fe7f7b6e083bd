// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Menu": the forest menu. One root object "MenuManager" carries the menu's state machine and its
// animator; below it the camera and three places one above the other: the title screen (y 0)
// with its settings and language panels, the forest (y -14) with the six witches on a scrolling
// pivot, and the house (y -28) where the character is chosen, a level starts and the delivery
// after a level plays.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class MenuSceneBuilder {
public:
  /// World heights of the three places the camera moves between.
  static constexpr float kAlturaTitulo = 0;
  static constexpr float kAlturaBosque = -14;
  static constexpr float kAlturaCasa = -28;
  /// Distance between two witches in the forest.
  static constexpr float kSeparacionBrujas = 6;

  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
