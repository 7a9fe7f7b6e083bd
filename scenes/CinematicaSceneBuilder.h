// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Cinematica", the film of the first run (about 29 s, no words): the dino family plays at home;
// a bad spell of a storm cloud locks six witches in cages; the hero flies up, catches shapes
// and hands them to the first witch, whose cage opens; the family runs off to free the rest.
// A skip button stands in the corner; the camera's fade opens and closes it.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class CinematicaSceneBuilder {
public:
  /// Seconds from the first frame to the film's last event (the fade to black).
  static constexpr float kDuracion = 28.f;
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
