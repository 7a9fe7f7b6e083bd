// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A link that leaves the game (the store's review page, the maker's other games, the privacy
// policy, an ad's install page) opens only once a grown-up has passed the parental gate: a child
// must not be one tap away from the browser or the store. The gate lives in a layer above; the
// start-up code connects it. With no gate connected, or none in the running scenes, the link is
// not opened and the log says why.
#include <functional>
#include <string>

#include "platform/base/Hook.h"

namespace kelvora {

/// Why a link is asked for; the gate shows the matching heading.
enum class MotivoEnlace { Valorar, MasJuegos, Privacidad, Anuncio };

class EnlaceExterno {
public:
  /// Hook: shows the gate for `motivo` and runs `alPasar` once it is passed; false when no gate
  /// can be shown.
  static platform::Hook<bool(MotivoEnlace motivo, std::function<void()> alPasar)> ControlParental;

  /// Asks the gate, then opens `url` with the system's URL opener.
  static void Abrir(MotivoEnlace motivo, const std::string& url);
};

}  // namespace kelvora
