// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two balloons of the shower after a level: a round one and a taller one, each with its two
// shines, a hidden star for star balloons and a burst.
#include "gameplay/CapasNivel.h"
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

platform::Template Globo(int forma);

}  // namespace kelvora::plantillas
