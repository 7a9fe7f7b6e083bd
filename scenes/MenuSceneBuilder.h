#pragma once
// "Menu": the forest menu. One root object "MenuManager" carries the menu's state machine and its
// animator; below it the camera and three places one above the other: the title screen (y 0)
// with its settings and language panels, the forest (y -12) with the six witches on a scrolling
// pivot, and the house (y -24) where the character is chosen, a level starts and the delivery
// after a level plays.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class MenuSceneBuilder {
public:
  /// World heights of the three places the camera moves between.
  static constexpr float kAlturaTitulo = 0;
  static constexpr float kAlturaBosque = -12;
  static constexpr float kAlturaCasa = -24;
  /// Distance between two witches in the forest.
  static constexpr float kSeparacionBrujas = 6;

  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
