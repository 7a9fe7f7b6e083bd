// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ad banner as the zone's scenes see it: the hub shows it, the exercises hide it. The ads
// layer sits above this one and connects itself here; unconnected, each request is a log line.
#include "platform/base/Hook.h"

namespace kelvora {

class BannerZona {
public:
  /// Hook: `mostrar` true shows the banner, false hides it.
  static platform::Hook<void(bool mostrar)> MostrarBanner;
  static void ShowBanner();
  static void HideBanner();
};

}  // namespace kelvora
