// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One music theme of the music manager: its name and the looping source that plays it.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct TemaMusical {
  std::string Nombre;
  /// Looping source with the theme's clip; its object belongs to the music manager.
  platform::Ref<platform::AudioSource> Sonido;
  /// This is the theme that should sound; the others fade out and stop.
  bool Sonando = false;
};

}  // namespace kelvora
