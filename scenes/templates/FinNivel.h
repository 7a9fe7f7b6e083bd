#pragma once
// The end-of-level marker with its flag and the end sign that spins when the hero reaches it.
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

/// Contact layer of the end sign's sensor: it meets only the hero's body.
inline constexpr int kCapaCartel = 14;

platform::Template MarcadorFin();

}  // namespace kelvora::plantillas
