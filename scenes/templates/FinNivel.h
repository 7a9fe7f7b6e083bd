// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end-of-level marker with its flag and the end sign that spins when the hero reaches it.
#include "gameplay/CapasNivel.h"
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

platform::Template MarcadorFin();

}  // namespace kelvora::plantillas
