#pragma once
// The shapes, by the index that selects their pictures in the game manager's tables.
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

}  // namespace kelvora
