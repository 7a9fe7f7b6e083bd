// SPDX-License-Identifier: GPL-3.0-or-later
// Sums, subtractions and series drawn 10,000 times for every mode and level: answers in range
// and never negative, three different options, the answer's piece at each place a third of the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/scene/Random.h"
#include "zone/EjercicioAritmetico.h"

namespace kelvora {
namespace {

// One row of the draw table: the three arguments passed to Generar, then the lowest and highest
// answer allowed for them, both inclusive.
struct Caso {
  int tipo, modo, nivel;
  int minRespuesta, maxRespuesta;
};

// Seeding once makes the draws repeatable from run to run, but every row continues the same random
// stream, so adding, removing or moving a row changes what later rows draw.
TEST(EjercicioAritmetico, TenThousandOfEachKindStayInRangeWithThreeDifferentOptions) {
  platform::Random::SeedForTests(2024);
  const Caso casos[] = {
      {3, 0, 1, 3, 9},   {3, 1, 1, 5, 13},  {3, 1, 2, 11, 19}, {3, 1, 3, 15, 25},  // sums: two different operands
      {4, 0, 1, 2, 7},   {4, 1, 1, 2, 7},   {4, 1, 2, 2, 7},   {4, 1, 3, 2, 7},    // subtractions: 2 to 7
      {5, 0, 1, 5, 10},  {5, 1, 1, 5, 18},                                         // series: t + 4s
  };
  constexpr int kVeces = 10000;
  for (const Caso& c : casos) {
    SCOPED_TRACE("kind " + std::to_string(c.tipo) + " mode " + std::to_string(c.modo) + " level " + std::to_string(c.nivel));
    std::array<int, 3> lugarDeRespuesta{};
    for (int i = 0; i < kVeces; ++i) {
      const EjercicioAritmetico e = EjercicioAritmetico::Generar(c.tipo, c.modo, c.nivel);
      // Option 0 holds the answer before any shuffling; orden alone says where each option goes.
      ASSERT_EQ(e.opciones[0], e.respuesta);
      ASSERT_GE(e.respuesta, c.minRespuesta);
      ASSERT_LE(e.respuesta, c.maxRespuesta);
      for (int o : e.opciones) ASSERT_GE(o, 0) << "a negative option";
      ASSERT_NE(e.opciones[0], e.opciones[1]);
      ASSERT_NE(e.opciones[0], e.opciones[2]);
      ASSERT_NE(e.opciones[1], e.opciones[2]);
      std::array<int, 3> lugares = e.orden;
      std::sort(lugares.begin(), lugares.end());
      // Sorted, the places must be exactly 1, 2 and 3, so no two options share a place and none is
      // left empty.
      ASSERT_EQ(lugares, (std::array<int, 3>{1, 2, 3}));
      if (c.tipo == 4) {
        ASSERT_GE(e.terminos[1], 1);
        ASSERT_LT(e.respuesta, e.terminos[0]);
        ASSERT_EQ(e.terminos[0] - e.terminos[1], e.respuesta);
      } else if (c.tipo == 3) {
        ASSERT_NE(e.terminos[0], e.terminos[1]);
        ASSERT_EQ(e.terminos[0] + e.terminos[1], e.respuesta);
      } else {
        // The step comes from the first two terms and is applied to the fourth to get the fifth:
        // 6, 9, 12, 15 gives 3, so the answer is 18, the highest in mode 1.
        const int paso = e.terminos[1] - e.terminos[0];
        ASSERT_EQ(e.respuesta, e.terminos[3] + paso);
        // Clamping leaves only 1 to 3 unchanged, so the comparison is a range check: a step of 0
        // would become 1 and fail.
        ASSERT_EQ(paso, c.modo == 0 ? 1 : std::clamp(paso, 1, 3));
      }
      // Places count from 1, hence the subtraction to index the tally.
      ++lugarDeRespuesta[static_cast<size_t>(e.orden[0] - 1)];
    }
    // 10,000 draws give 3333 per place with 333 of slack, so 3000 to 3666 passes.
    for (int n : lugarDeRespuesta) EXPECT_NEAR(n, kVeces / 3, kVeces / 30) << "the answer's place is not even";
  }
}

TEST(EjercicioAritmetico, LevelsOutsideOneToThreeUseTheNearest) {
  platform::Random::SeedForTests(5);
  for (int i = 0; i < 500; ++i) {
    // Level 7 must act as level 3, whose smallest sum of two different operands is 7 + 8 = 15.
    // Below, level -2 must act as level 1, whose largest is 6 + 7 = 13.
    EXPECT_GE(EjercicioAritmetico::Generar(3, 1, 7).respuesta, 15);   // level 3: operands 7..13
    EXPECT_LE(EjercicioAritmetico::Generar(3, 1, -2).respuesta, 13);  // level 1: operands 2..7
  }
}

}  // namespace
}  // namespace kelvora
