// SPDX-License-Identifier: GPL-3.0-or-later
// Laying a level out: what the level file's words place, where, and what ends the layout.
#include "tests/gameplay/GameplayFixture.h"
#include "gameplay/CapasNivel.h"

namespace kelvora::testing {
namespace {

// Gathers the x of each group whose first piece is a power-up. Empty groups are passed over before
// that piece is read. The result is sorted, so callers can index it from left to right whatever
// order the scene keeps its objects in.
std::vector<float> PowerUpsX(platform::Scene& scene) {
  std::vector<float> xs;
  for (auto& o : scene.objects())
    if (auto* g = o->GetComponent<GroupController>())
      if (!g->Piezas().empty() && g->Piezas()[0]->powerUP()) xs.push_back(g->transform().position().x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST_F(GameplayTest, PotionsAndABarrierComeBeforeTheirEntry) {
  Jugar({Entrada("Igual", "Igual", 1, 1, "PocionesBarrera")}, 200);
  // The shapes' parent may have scrolled by the time the test looks, so each position is measured
  // from it.
  const float scroll = platform::Object::Find("Formas")->transform().position().x;
  std::vector<float> xs = PowerUpsX(engine_->activeScene());
  ASSERT_EQ(xs.size(), 6u);  // two potions and a barrier of four
  EXPECT_NEAR(xs[0] - scroll, 20, 1e-3f);
  EXPECT_NEAR(xs[1] - scroll, 20, 1e-3f);
  // The barrier's four pieces are separate groups that share one x, 6 units after the potions.
  for (int i = 2; i < 6; ++i) EXPECT_NEAR(xs[static_cast<std::size_t>(i)] - scroll, 26, 1e-3f);
  GroupController* g = nullptr;
  for (GroupController* c : Grupos())
    if (!c->Piezas()[0]->powerUP()) g = c;
  // The single entry places one group that is not a power-up. It stands 2 units past the barrier,
  // plus the space it asks for before itself.
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->transform().position().x - scroll, 28 + g->EspacioAntes, 1e-3f);
}

// A game mode and the layer its end object must be on.
struct CasoFin {
  int modo;
  int capa;
};

class LayoutEnd : public GameplayTest, public ::testing::WithParamInterface<CasoFin> {};

TEST_P(LayoutEnd, AnEmptyListPlacesOnlyTheEndObjectAtTwenty) {
  Jugar({}, 200, GetParam().modo);
  ASSERT_NE(lm().goFin(), nullptr);
  EXPECT_EQ(lm().goFin()->layer(), GetParam().capa);
  // With no entries the advance stays at 20, the same distance at which the potions stand in the
  // test above.
  EXPECT_FLOAT_EQ(lm()._GetAvance(), 20);
  EXPECT_TRUE(Grupos().empty());
}

INSTANTIATE_TEST_SUITE_P(Modos, LayoutEnd, ::testing::Values(CasoFin{0, 12}, CasoFin{1, 19}));

// Each group returned by Grupos() adds to exactly one of three counts. They total 4 although five
// groups are asked for, so the bird is not among those returned.
TEST_F(GameplayTest, EveryEntryIsPlacedOnceAndStarsFormAFormation) {
  Jugar({Entrada("Igual", "Igual", 2, 3), Entrada("Estrella", "Diferente", 1, 5),
         Entrada("Diferente", "Igual", 1, 1), Entrada("Pajaro", "Igual", 1, 1)},
        200);
  EXPECT_TRUE(gm().DefinicionNivel()->Grupos.empty()) << "the group list is consumed";
  int correctos = 0, estrellas = 0, malos = 0;
  for (GroupController* g : Grupos()) {
    ShapeController* p = g->Piezas()[0];
    if (p->estrella()) {
      ++estrellas;
      EXPECT_EQ(g->numFormas(), 5);
      for (ShapeController* s : g->Piezas()) EXPECT_FALSE(s->FormaMovil);
    } else if (p->buena()) {
      ++correctos;
      // The wanted shape and colour are both number 0 in this level, so a matching piece carries 0
      // for each.
      EXPECT_EQ(p->MiForma, 0);
      EXPECT_EQ(p->MiColor, 0);
      EXPECT_EQ(p->gameObject().layer(), kCapaBuena);
    } else {
      ++malos;
      EXPECT_NE(p->MiForma, 0);
      EXPECT_NE(p->MiForma, 4) << "a wrong shape is never the rectangle";
      EXPECT_EQ(p->gameObject().layer(), kCapaMala);
    }
  }
  EXPECT_EQ(correctos, 2);
  EXPECT_EQ(estrellas, 1);
  EXPECT_EQ(malos, 1);
}

class GroupMotion : public GameplayTest, public ::testing::WithParamInterface<int> {};

// Only 0 and 100 per cent are tried, since a chance in between would give a different count from
// run to run.
TEST_P(GroupMotion, TheLevelsMotionChanceDecidesWhichGroupsMove) {
  const int m = GetParam();
  Jugar({Entrada("Igual", "Igual", 12, 3), Entrada("Estrella", "Diferente", 2, 1)}, 200, 0, 0, 0, "1-1", m);
  int moviles = 0, grupos = 0;
  for (GroupController* g : Grupos()) {
    ShapeController* p = g->Piezas()[0];
    if (p->estrella()) {
      EXPECT_FALSE(p->FormaMovil) << "stars never move";
      // Stars leave the loop before being counted, so 12 of the 14 groups are expected in the
      // total.
      continue;
    }
    ++grupos;
    moviles += p->FormaMovil ? 1 : 0;
  }
  EXPECT_EQ(grupos, 12);
  EXPECT_EQ(moviles, m == 0 ? 0 : 12);
}

INSTANTIATE_TEST_SUITE_P(Porcentajes, GroupMotion, ::testing::Values(0, 100));

TEST_F(GameplayTest, MinigameFeedingQuickensAndItsHazardPressureComesRound) {
  Jugar({}, 200, 0, 0, 2, "2-mj");
  // Feeding also runs on a timer. The pending call is cancelled here and again after each feed, so
  // the 80 direct calls are the only ones that move the numbers.
  lm().CancelInvoke("_alimentarMinijuego");
  std::vector<int> presion;
  std::vector<float> intervalo;
  for (int i = 0; i < 80; ++i) {
    lm()._alimentarMinijuego();
    lm().CancelInvoke("_alimentarMinijuego");
    presion.push_back(lm().probPeligroMJ());
    intervalo.push_back(lm().intervaloMJ());
  }
  // Entry i is read after i + 1 feeds: entry 74 follows the 75th feed and holds 75, and the 76th
  // feed brings it back to 40.
  EXPECT_EQ(presion[0], 1);
  EXPECT_EQ(presion[74], 75);
  EXPECT_EQ(presion[75], 40) << "76 or more falls back to 40";
  EXPECT_EQ(presion[76], 41);
  EXPECT_NEAR(intervalo[0], 0.99f, 1e-4f);
  // 1 - 0.01 k stays at 0.5 or above up to k = 50; the next feed jumps to 0.8.
  EXPECT_NEAR(intervalo[49], 0.5f, 1e-3f);
  // After 51 feeds the interval would be 0.49, below the limit of 0.5, so it returns to 0.8 and
  // then shrinks by 0.01 again.
  EXPECT_NEAR(intervalo[50], 0.8f, 1e-3f);
  EXPECT_NEAR(intervalo[51], 0.79f, 1e-3f);
}

}  // namespace
}  // namespace kelvora::testing
