// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four playable characters of the dino family, by the number the saved data, the game
// manager and the hero use. Each steers differently (see PlayerController).
namespace kelvora {

enum Personajes : int {
  /// The hero: flies towards the finger while the screen is held, sinks when it is let go.
  kPersonajeHeroe = 0,
  /// The little one: climbs at full speed while held.
  kPersonajePequenno = 1,
  /// The mother: climbs by herself, comes down while held.
  kPersonajeMadre = 2,
  /// The father: follows the finger in height and sideways, and keeps his height when let go.
  kPersonajePadre = 3,
};

inline constexpr int kNumeroPersonajes = 4;

}  // namespace kelvora
