// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's hazard templates, in the order the level engine takes them: the ground animal
// ("Gato", the selected witch's animal), the bird ("Pajaro") and the flying witch ("Bruja").
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

platform::Template Gato();
platform::Template Pajaro();
platform::Template BrujaVoladora();

}  // namespace kelvora::plantillas
