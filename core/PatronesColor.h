// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour patterns a parent can turn on for a colour-blind child: each of the eight game
// colours carries its own simple pattern (red stripes across, blue dots, yellow checks, green
// waves, orange slanted stripes, purple upright stripes, pink rings, brown grid), the same on
// every piece, the wanted shape of the HUD and the witch's order, the puzzles and the balloons.
#include "platform/math/Color.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class PatronesColor {
public:
  /// The saved setting ("PatronesColor").
  static bool Activos();
  /// The ColorPattern kind of game colour 0..7; -1 for any other number.
  static int Patron(int color);
  /// The ink the pattern is drawn in: dark marks on the light colours, light marks on the dark.
  static platform::Color Tinta(int color);
  /// Gives `sr` the pattern of game colour `color` while the setting is on, and none otherwise
  /// (or for a number that is no game colour).
  static void Aplicar(platform::SpriteRenderer& sr, int color);
  /// The same for the colour `sr` is tinted with, when it is one of the game colours.
  static void AplicarSegunTinte(platform::SpriteRenderer& sr);
  /// The game colour index of `c` (its red, green and blue), or -1.
  static int IndiceDe(platform::Color c);

  /// While one lives, the setting is read once (when it is made) and not again: for work that
  /// dresses many pieces at once, as a level's layout does, where each reading is a checked read
  /// of the saved data.
  class UnaLectura {
  public:
    UnaLectura();
    ~UnaLectura();
    UnaLectura(const UnaLectura&) = delete;
    UnaLectura& operator=(const UnaLectura&) = delete;

  private:
    int antes_;
  };
};

}  // namespace kelvora
