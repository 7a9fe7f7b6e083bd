// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound clips by resource name ("musica/MainTheme", "voz/es/forma-cuadrado"), decoded once and
// kept for the run. The clip is named by its full resource name, so records and logs tell the
// voice languages apart. A name that cannot be found or decoded warns once and stays silent.
// Main thread only.
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace kelvora {

class BibliotecaSonidos {
public:
  /// The clip sounds/<nombre>.wav (or .ogg) under the resource roots; nullptr when it is missing
  /// or undecodable (one warning per name), or when `nombre` is empty (no warning: no clip set).
  static std::shared_ptr<const platform::AudioClip> Clip(std::string_view nombre);
  /// Forgets every clip and every failure (after the resource roots change).
  static void Olvidar();
};

}  // namespace kelvora
