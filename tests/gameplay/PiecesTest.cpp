// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces, groups, effect pools and praise texts inside the real level scene.
#include "tests/gameplay/GameplayFixture.h"

#include <algorithm>

#include "core/PatronesColor.h"
#include "gameplay/FXPool.h"
#include "gameplay/FeedbackTexto.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvora::testing {
namespace {

using platform::Object;

// Requests of 0 and −4 must both yield one copy, while 3 yields three. Playing as many times as
// there are copies brings the turn back to index 0, so the next PlayFX has to restart a copy that
// is already playing and move it under the hero.
TEST_F(GameplayTest, APooledEffectIsReusedInTurnAndAnEmptyCountMakesOne) {
  Jugar({}, 200);
  struct Caso {
    int pedido;
    int copias;
  };
  for (Caso c : {Caso{0, 1}, Caso{-4, 1}, Caso{3, 3}}) {
    Object& o = engine_->activeScene().CreateObject("PoolPrueba");
    auto& pool = o.AddComponent<FXPool>();
    pool.InstanceCount = c.pedido;
    pool.TemplateFX = plantillaFx();
    // The count and the template are set before this step, because the copies are counted straight
    // after it.
    Pasos(1);
    ASSERT_EQ(pool.Count(), c.copias) << c.pedido;
    for (int i = 0; i < c.copias; ++i) pool.PlayFX(nullptr);
    EXPECT_EQ(pool.NextIndex(), 0) << "after one round the first copy is next";
    platform::ParticleEffect* primera = pool.Instance(0);
    ASSERT_NE(primera, nullptr);
    EXPECT_TRUE(primera->isPlaying());
    pool.PlayFX(&Heroe()->transform());
    EXPECT_TRUE(primera->isPlaying()) << "stopped and played again";
    // With three copies the index goes 0, 1, 2, 0 and this extra play leaves it at 1; with a
    // single copy it wraps straight back to 0.
    EXPECT_EQ(pool.NextIndex(), c.copias > 1 ? 1 : 0);
    EXPECT_EQ(primera->transform().parent(), &Heroe()->transform());
  }
}

// With the colour patterns on, every coloured piece, the wanted shape in the HUD and the witch's
// model at the start wear their colour's pattern; stars and power-ups wear none; off, nothing does.
TEST_F(GameplayTest, PiecesWearTheirColoursPatternOnlyWhileTheSettingIsOn) {
  for (bool activos : {true, false}) {
    SCOPED_TRACE(activos ? "on" : "off");
    // The setting goes in before Jugar builds the level, so pieces, HUD model and group colours
    // are all checked in a scene that started with it.
    DataManager::SetPatronesColor(activos);
    Jugar({Entrada("Igual", "Igual", 1, 5), Entrada("Igual", "Diferente", 1, 5), Entrada("Diferente", "Diferente", 1, 3),
           Entrada("Estrella", "Diferente", 1, 1)},
          200);
    int coloreadas = 0;
    for (GroupController* g : Grupos())
      for (ShapeController* p : g->Piezas()) {
        auto* sr = p->gameObject().GetComponentInChildren<platform::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        // The colour index is worked out from what the sprite shows, then compared with MiColor
        // below. A negative index means the colour is not one of the pattern colours, which is how
        // the star is told apart.
        const int color = PatronesColor::IndiceDe(sr->color());
        if (color < 0) {
          EXPECT_EQ(sr->pattern(), -1) << "a star or power-up";
          continue;
        }
        ++coloreadas;
        EXPECT_EQ(color, p->MiColor);
        EXPECT_EQ(sr->pattern(), activos ? PatronesColor::Patron(color) : -1);
      }
    // The coloured groups hold 5 + 5 + 3 = 13 pieces. Without this floor the loops could find no
    // coloured piece at all and the test would still pass.
    EXPECT_GE(coloreadas, 13);
    EXPECT_EQ(lm().ModeloHUD()->pattern(), activos ? PatronesColor::Patron(gm().ColorCorrecto()) : -1);
  }
}

TEST_F(GameplayTest, PraiseTextsComeOnlyFromTheirList) {
  Jugar({}, 200);
  auto* f = Object::Find("FeedbackTextos")->GetComponent<FeedbackTexto>();
  // With an empty list the search below could never find the text, so the failure is reported here
  // where its cause is plain.
  ASSERT_FALSE(f->Textos.empty());
  // One launch could match by luck; fifty give a text from outside the list many chances to turn
  // up.
  for (int i = 0; i < 50; ++i) {
    f->Lanzar();
    EXPECT_NE(std::find(f->Textos.begin(), f->Textos.end(), f->TextoActual()), f->Textos.end()) << f->TextoActual();
  }
}

TEST_F(GameplayTest, AShownStarPulsesBetweenFourFifthsAndSixFifthsOfItsScale) {
  Jugar({Entrada("Estrella", "Diferente", 1, 1)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  ShapeController& s = *g.Piezas()[0];
  EXPECT_FLOAT_EQ(s.escalaInicial(), 1);
  // Both start outside the expected range, so the first sample replaces them.
  float lo = 10, hi = 0;
  for (int i = 0; i < 60; ++i) {
    Pasos(1);
    lo = std::min(lo, s.transform().localScale().x);
    hi = std::max(hi, s.transform().localScale().x);
  }
  // The first two checks bound the swing and the next two demand that it really happens: a star
  // standing still at scale 1 would satisfy the bounds but fail 0.85 and 1.15. The 1e-4 absorbs
  // float rounding.
  EXPECT_GE(lo, 0.8f - 1e-4f);
  EXPECT_LE(hi, 1.2f + 1e-4f);
  EXPECT_LT(lo, 0.85f);
  EXPECT_GT(hi, 1.15f);
}

TEST_F(GameplayTest, AMagnetPullsShownPiecesToTheHeroWhereTheyAreCaught) {
  Jugar({Entrada("Igual", "Igual", 1, 3)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  Heroe()->SerIman();
  // Waiting for the pull first separates a magnet that never attracts from a piece that is
  // attracted but not caught. The score of 6 is three pieces at one point plus three for the whole
  // group.
  ASSERT_TRUE(Hasta([&] { return g.Piezas()[0]->atraida(); }, 2));
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().puntuacion() == 6; }, 6)) << lm().Reglas().puntuacion();
}

TEST_F(GameplayTest, TheMagnetPullsOnlyWhatHelps) {
  Jugar({Entrada("Diferente", "Diferente", 1, 3), Entrada("Estrella", "Diferente", 1, 1), Entrada("Igual", "Igual", 1, 3)},
        200);
  auto grupos = Grupos();
  ASSERT_EQ(grupos.size(), 3u);
  for (GroupController* g : grupos) ASSERT_TRUE(EsperarVisible(*g));
  Heroe()->SerIman();
  // The flag is raised during the loop and never lowered, since a piece pulled for a few frames
  // and then let go would escape a check made only at the end.
  bool malaAtraida = false;
  for (int i = 0; i < 150; ++i) {
    Pasos(1);
    for (GroupController* g : grupos)
      for (ShapeController* p : g->Piezas())
        if (!p->buena() && !p->estrella() && p->atraida()) malaAtraida = true;
  }
  EXPECT_FALSE(malaAtraida) << "a wrong shape was pulled into the hero";
  // No penalty and a full life of 1 show that the wrong group did not reach the hero by some other
  // way either.
  EXPECT_EQ(lm().Penalizaciones(), 0);
  EXPECT_FLOAT_EQ(lm().Reglas().vida(), 1);
  Segundos(2);
  EXPECT_EQ(lm().Reglas().estrellas(), 1) << "the star is pulled in and caught";
  EXPECT_EQ(lm().Reglas().puntuacion(), 6) << "the correct group is pulled in and caught";
}

TEST_F(GameplayTest, TheBombBurstsWrongPiecesAroundTheHero) {
  Jugar({Entrada("Diferente", "Diferente", 1, 3)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  // The group needs time to travel left towards the hero, as the bomb is meant for pieces around
  // him.
  Hasta([&] { return g.transform().position().x < 4; }, 5);
  Heroe()->Bomba(false);
  for (ShapeController* p : g.Piezas()) EXPECT_FALSE(p->visible());
}

TEST_F(GameplayTest, APieceTouchedAfterTheEndStaysWhereItIs) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  // The level ends before the hero is placed on the piece, so the contact happens entirely after
  // the end. In the other order the piece could be caught while the level still counts.
  lm().EndLevel();
  ShapeController& p = *g.Piezas()[0];
  Heroe()->transform().SetPosition(p.transform().position());
  Pasos(3);
  EXPECT_FALSE(p.volando());
  EXPECT_TRUE(p.colliderActivo());
  EXPECT_EQ(lm().Reglas().puntuacion(), 0);
}

TEST_F(GameplayTest, AGroupShownAgainCountsItsPiecesFromTheStart) {
  Jugar({Entrada("Igual", "Igual", 1, 3)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  // Catching one piece of three leaves 2 and earns the single point that the final sum starts
  // with.
  Tocar(*g.Piezas()[0], 1.2f);
  EXPECT_EQ(g.formasRestantes(), 2);
  // Showing the group again must bring the count back to 3. Then all three pieces are touched,
  // including the one caught before, so the total is 1 + 3 + 3 = 7.
  g.ActivarTodos();
  EXPECT_EQ(g.formasRestantes(), 3);
  for (ShapeController* s : g.Piezas()) Tocar(*s, 0.05f);
  Segundos(1.5f);
  EXPECT_EQ(lm().Reglas().puntuacion(), 1 + 3 + 3) << "one from the first showing, then a whole group";
}

}  // namespace
}  // namespace kelvora::testing
