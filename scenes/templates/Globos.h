#pragma once
// The two balloons of the shower after a level: a round one and a taller one, each with its two
// shines, a hidden star for star balloons and a burst.
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

/// Contact layer of the balloons: touched only, meeting nothing (and not the on-screen buttons
/// layer, so a finger on a balloon still steers the hero).
inline constexpr int kCapaGlobos = 17;

platform::Template Globo(int forma);

}  // namespace kelvora::plantillas
