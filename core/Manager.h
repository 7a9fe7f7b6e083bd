// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the didactic-zone scene managers: the two loaders their buttons and animations call
// by name ("_cargarMenu", "_cargarGameplay").
#include <functional>

#include "platform/base/Hook.h"
#include "platform/scene/Component.h"

namespace kelvora {

class Manager : public platform::Component {
public:
  Manager();

  /// Clears the result slot and goes back to the zone hub (inside the zone) or the forest menu.
  void _cargarMenu();
  /// Goes on to the level, or back to the zone hub with an interstitial every third time.
  void _cargarGameplay();

  /// The scene's closing animation has begun (its back button or the back key): from then on
  /// nothing snaps, scores or is saved, whatever the shrinking content brings together.
  void EmpezarSalida() { _saliendo = true; }
  bool Saliendo() const { return _saliendo; }

  /// Hook: asks the ad adapter for an interstitial (argument: show as soon as loaded). The ads
  /// layer sits above this one; unconnected, the request is skipped with a log line.
  static platform::Hook<void(bool showAdImmediately)> PedirIntersticial;

private:
  bool _saliendo = false;
};

}  // namespace kelvora
