// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parental gate ("ParentalControlManager") and its overlay, built over whatever scene makes
// it; the first one made survives scene loads and later copies remove themselves. The overlay
// ("ParentalControl"): a veil over the screen, and on a panel the objective's heading, the three
// number words on dark plates ("Palabra0".."Palabra2"), a keypad of the ten digits
// ("Tecla0".."Tecla9") and a back button ("BotonAtrasControlParental").
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

struct ParentalControlTemplate {
  static void Create(platform::Scene& scene);
  /// Above the menu's interface, below the ads' overlays.
  static constexpr int kSortingOrder = 20000;
};

}  // namespace kelvora
