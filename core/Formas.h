// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes, by the index that selects their pictures in the game manager's tables, and the
// counts of the other definition tables. Pieces, the HUD and the level files all name a shape
// by this index.
namespace kelvora {

enum class Formas : int {
  Cuadrado = 0,
  Triangulo = 1,
  Circulo = 2,
  Elipse = 3,
  Rectangulo = 4,
  Rombo = 5,
  Trapecio = 6,
  Pentagono = 7,
};

inline constexpr int kNumeroFormas = 8;
inline constexpr int kNumeroColores = 8;
inline constexpr int kNumeroNumeros = 5;

/// The shape a level never asks for: a rectangle is too close to the square for a small child,
/// so it only ever comes as a wrong piece.
inline constexpr Formas kFormaNuncaObjetivo = Formas::Rectangulo;

constexpr int Indice(Formas f) { return static_cast<int>(f); }

}  // namespace kelvora
