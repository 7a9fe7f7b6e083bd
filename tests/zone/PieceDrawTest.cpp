// SPDX-License-Identifier: GPL-3.0-or-later
// Tiles and puzzles drawn 10,000 times: the wanted shape and colour are always there exactly
// where they belong, the others never repeat them, and the wanted piece waits at every place.
#include <algorithm>
#include <array>
#include <set>

#include "ZonaFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "zone/DidacticoManager.h"
#include "zone/PuzzleManager.h"
#include "zone/TileController.h"

namespace kelvora::testing {
namespace {

constexpr int kVeces = 10000;

TEST(PieceDraw, FiveDifferentShapesAndColoursWithTheWantedOneAtEveryPlace) {
  platform::Random::SeedForTests(31);
  // With five shapes the draw has to use the whole table, so any repeat or out-of-range index
  // would show at once.
  for (int formas : {8, 8, 5}) {  // shapes, animals, and a table just big enough
    std::array<int, 5> lugar{};
    for (int i = 0; i < kVeces; ++i) {
      // Stepping the colour by 3 still visits all eight, as 3 and 8 share no factor. With five
      // shapes, every 40 rounds cover each pairing of shape and colour.
      const int forma = i % formas, color = (i * 3) % 8;
      const PuzzleManager::Sorteo s = PuzzleManager::Sortear(forma, color, formas, 8);
      ASSERT_EQ(s.formas[0], forma);
      ASSERT_EQ(s.colores[0], color);
      // A set drops duplicates, so a size of 5 proves all five values differ.
      ASSERT_EQ(std::set<int>(s.formas.begin(), s.formas.end()).size(), 5u);
      ASSERT_EQ(std::set<int>(s.colores.begin(), s.colores.end()).size(), 5u);
      ASSERT_EQ(std::set<int>(s.orden.begin(), s.orden.end()).size(), 5u);
      for (int f : s.formas) ASSERT_TRUE(f >= 0 && f < formas);
      for (int c : s.colores) ASSERT_TRUE(c >= 0 && c < 8);
      for (int p : s.orden) ASSERT_TRUE(p >= 0 && p < 5);
      // orden[0] is the place given to the wanted piece, counted from 0 here, so it indexes the
      // tally directly.
      ++lugar[static_cast<size_t>(s.orden[0])];
    }
    // The even share is 2000 per place, and 1750 to 2250 passes.
    for (int n : lugar) EXPECT_NEAR(n, kVeces / 5, kVeces / 40);
  }
}

TEST_F(ZonaTest, TileFacesShowTheWantedPieceOnceAndNeverItsShapeOrColourElsewhere) {
  Abrir("Didactico", 1, 0, [](KelvoraManager& gm) { gm.SetPiezasZonaDidactica(6); });
  Pasos(3);
  auto* dm = Controlador<DidacticoManager>("DidacticoManager");
  ASSERT_NE(dm, nullptr);
  KelvoraManager& gm = *KelvoraManager::Instance();
  const std::vector<TileController*> tiles = dm->TilesEnJuego();
  ASSERT_EQ(tiles.size(), 6u);
  // Read once before the loop, so refilling the faces must leave the wanted colour unchanged.
  const platform::Color buscado = gm.ObtenerColorN(gm.ColorCorrecto());
  int otrasFormas = 0;
  // 1667 rounds over six tiles make 10,002 fillings; without the extra round there would be only
  // 9996.
  for (int i = 0; i < kVeces / 6 + 1; ++i) {
    for (TileController* t : tiles) {
      t->RellenaCaras();
      // The expected shape depends on the tile's own PosicionPieza, so it is looked up for each
      // tile after its faces are filled.
      const std::string correcta = gm.ObtenerForma(true, 6, t->PosicionPieza);
      ASSERT_EQ(t->Opciones[0]->picture()->name(), correcta);
      ASSERT_EQ(t->Opciones[0]->color(), buscado);
      // Option 0 is the wanted piece; the other three must differ from it in both shape and
      // colour, not just in one of them.
      for (int j = 1; j < 4; ++j) {
        ASSERT_NE(t->Opciones[static_cast<size_t>(j)]->picture()->name(), correcta);
        ASSERT_NE(t->Opciones[static_cast<size_t>(j)]->color(), buscado);
        ++otrasFormas;
      }
    }
  }
  // Three other faces per filling give 30,006, just over the 30,000 asked for, which proves the
  // inner loop really ran.
  EXPECT_GT(otrasFormas, 3 * kVeces);
}

}  // namespace
}  // namespace kelvora::testing
