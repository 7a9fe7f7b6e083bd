// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One named sound effect of the music manager.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace kelvora {

struct EfectoSonido {
  std::string Nombre;
  /// nullptr when its recording is missing: the effect is then silent.
  std::shared_ptr<const platform::AudioClip> Sonido;
};

}  // namespace kelvora
