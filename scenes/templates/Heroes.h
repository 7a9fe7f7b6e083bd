// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four heroes of the level scene, each a holder "Avatar<n>" with the hero itself ("Heroe":
// picture poses, animator, body, end detector, flight trail) and, beside it on the ground, its
// shadow ("sombra") and dust ("FxPolvo").
namespace kelvora::platform {
class Object;
class Scene;
}  // namespace kelvora::platform

namespace kelvora::plantillas {

/// Where the hero flies: its x and its ground height.
inline constexpr float kHeroeX = -6.f;
inline constexpr float kSuelo = -3.5f;

/// A hero as made: its holder and the hero itself, whose height the gauges follow.
struct HeroeMontado {
  platform::Object& avatar;
  platform::Object& heroe;
};

HeroeMontado CrearHeroe(platform::Scene& scene, int personaje);

}  // namespace kelvora::plantillas
