// SPDX-License-Identifier: GPL-3.0-or-later
// The last moments of a level, where a child's taps land while a level is closing: the end
// screen's button pressed at once, the HUD's buttons behind an end screen, late hits and catches,
// a pause at the very end, stars still flying, and the score handed to the forest.
#include "gameplay/BonusCounter.h"
#include "gameplay/GloboScript.h"
#include "gameplay/GlobosManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/gameplay/GameplayFixture.h"

namespace kelvora::testing {
namespace {

using platform::Object;

// Sets up the moment these tests turn on: the end screen is up, but the level is not yet finished
// because the end marker has not reached the hero. A failed ASSERT inside the helper ends the
// helper alone, and the calling test goes on.
class FinalDeNivel : public GameplayTest {
protected:
  /// Plays an animal minigame, wins one star, then lets the animals take both lives.
  void MinijuegoConUnaEstrellaYSinVidas() {
    Jugar({}, 200, 0, 0, /*minijuego=*/1, "1-mj");
    // Five catches fill the five bonus slots once, which is worth one star. The second that
    // follows gives the star time to be counted.
    ASSERT_EQ(AtraparMinijuego(5), 5);
    Segundos(1);
    ASSERT_EQ(lm().Reglas().estrellas(), 1);
    // Sends a different animal each time and stops as soon as the end screen shows. The limit of
    // six keeps a level that does not end from looping on.
    for (std::size_t i = 0; i < 6 && !lm().PantallaFinMinijuegos()->activeSelf(); ++i) {
      GolpeDeAnimal(i);
      Segundos(0.3f);
    }
    ASSERT_TRUE(lm().PantallaFinMinijuegos()->activeSelf());
    ASSERT_FALSE(lm().Reglas().juegoFinalizado()) << "the end marker is still on its way";
  }
  // Counts the minigame pieces still visible and to the right of x = -11. Empty references and
  // objects without a group are skipped.
  int PiezasEnCamino() {
    int n = 0;
    for (auto& ref : lm().formasMinijuego())
      if (auto* g = ref ? ref->GetComponent<GroupController>() : nullptr)
        if (g->Piezas()[0]->visible() && g->transform().position().x > -11) ++n;
    return n;
  }
};

TEST_F(FinalDeNivel, TheMinigameEndButtonPressedAtOnceTakesTheStarsToTheForest) {
  MinijuegoConUnaEstrellaYSinVidas();
  EXPECT_EQ(lm().NumeroEstrellasMinijuegos()->text(), "1");
  // The button is pressed one step after the helper returns, before the level is marked as
  // finished. The star must therefore already be in the result that goes to the forest.
  Pasos(1);
  Pulsar("BotonMenu");
  Pasos(2);
  ASSERT_EQ(engine_->activeScene().name(), "Menu");
  EXPECT_EQ(gm().estrellas(), 1) << "the star the screen showed";
  EXPECT_EQ(gm().puntuacion().Numero(), 0) << "a result to deliver, not the title-screen signal";
}

TEST_F(FinalDeNivel, BehindTheMinigameEndScreenTheHudButtonsHitsAndCatchesDoNothing) {
  MinijuegoConUnaEstrellaYSinVidas();
  // The count of hits is noted before anything is pressed, so a later hit that still registers
  // would show up as a difference.
  const int golpes = lm().Penalizaciones();
  Pulsar("BotonPausa");
  Segundos(0.3f);
  EXPECT_FALSE(lm().JuegoEnPausa());
  EXPECT_FALSE(lm().PantallaPausa()->activeSelf());
  Pulsar("BotonAtras");
  Pasos(2);
  EXPECT_EQ(engine_->activeScene().name(), "Gameplay") << "the HUD's back button does not act";
  EXPECT_EQ(gm().estrellas(), 1);
  // Another animal reaching the hero does not bring the screen up again.
  GolpeDeAnimal(0);
  EXPECT_EQ(lm().Penalizaciones(), golpes);
  // Nothing more is fed in, and what is still on screen counts for nothing.
  const int enCamino = PiezasEnCamino();
  // The slots' fill count is noted before a piece is touched, because a catch that still worked
  // would raise it.
  const int relleno = Object::FindIncludingInactive("ContadorBonus")->GetComponent<BonusCounter>()->rellenos();
  for (auto& ref : lm().formasMinijuego()) {
    ShapeController* p = ref->GetComponent<GroupController>()->Piezas()[0];
    if (p->visible() && p->colliderActivo()) {
      Tocar(*p, 0.5f);
      break;
    }
  }
  Segundos(1);
  // Pieces may leave the screen during this second, so the number can fall. A rise would mean that
  // new ones are still being fed in.
  EXPECT_LE(PiezasEnCamino(), enCamino);
  EXPECT_EQ(Object::FindIncludingInactive("ContadorBonus")->GetComponent<BonusCounter>()->rellenos(), relleno);
  EXPECT_EQ(lm().NumeroEstrellasMinijuegos()->text(), "1");
  // The end marker arrives now, after the screen. Finishing the level must not change the star
  // already handed over.
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 5));
  EXPECT_EQ(gm().estrellas(), 1);
}

TEST_F(FinalDeNivel, WhileTheBalloonsRiseTheHudBackButtonKeepsTheResult) {
  Jugar({Entrada("Igual", "Igual", 2, 1)}, 200);
  auto grupos = Grupos();
  ASSERT_TRUE(EsperarVisible(*grupos[0]));
  Tocar(*grupos[0]->Piezas()[0]);
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  // One of the two groups was caught, so the result is a single point. The buttons pressed next
  // must leave it as it is.
  ASSERT_EQ(gm().puntuacion().Numero(), 1);
  Pulsar("BotonAtras");
  Pulsar("BotonPausa");
  // Two steps are enough for a menu button to change the scene in the first test, so a back button
  // that worked would have left Gameplay by now.
  Pasos(2);
  EXPECT_EQ(engine_->activeScene().name(), "Gameplay");
  EXPECT_EQ(gm().puntuacion().Numero(), 1);
  EXPECT_FALSE(lm().JuegoEnPausa());
}

TEST_F(FinalDeNivel, AWitchHoldingMoreThanTheObjectiveStillGetsAScoreNotAMenuSignal) {
  DataManager::SetBrujaSeleccionada(1);
  // The witch already holds 60 points and the objective is 50. Counting just what was still needed
  // would give -10, so the result has to stop at 0.
  DataManager::SetPuntosBruja(1, 60, false);
  Jugar({Entrada("Igual", "Igual", 2, 1)}, 50);
  auto grupos = Grupos();
  ASSERT_TRUE(EsperarVisible(*grupos[0]));
  Tocar(*grupos[0]->Piezas()[0]);
  EXPECT_TRUE(lm().Reglas().modoBonus());
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  EXPECT_EQ(gm().puntuacion().Numero(), 0) << "never one of the negative menu signals";
  auto ev = Eventos("Nivel-1-1-F");
  // Guards the next line, which reads the last event and needs at least one.
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(Resultado(ev.back()), "exito");
}

TEST_F(FinalDeNivel, AStarStillFlyingWhenTheLevelEndsIsDelivered) {
  Jugar({Entrada("Estrella", "Diferente", 1, 1), Entrada("Igual", "Igual", 1, 1)}, 200);
  ShapeController* estrella = nullptr;
  for (GroupController* g : Grupos())
    if (g->Piezas()[0]->estrella()) estrella = g->Piezas()[0];
  ASSERT_NE(estrella, nullptr);
  ASSERT_TRUE(Hasta([&] { return estrella->visible(); }, 20));
  // No time is allowed after the touch, so the star is still in the air when the end marker is
  // moved onto the hero.
  Tocar(*estrella, 0);
  ASSERT_TRUE(estrella->volando());
  // The end marker reaches the hero while the star is on its way to the frame.
  lm().goFin()->transform().SetPosition(Heroe()->transform().position());
  Pasos(2);
  ASSERT_TRUE(lm().Reglas().juegoFinalizado());
  // The test depends on this order: the level is finished first and the star lands afterwards.
  // Without this check a quick landing would pass without testing anything.
  ASSERT_TRUE(estrella->volando());
  ASSERT_TRUE(Hasta([&] { return !estrella->volando(); }, 3));
  Pasos(1);
  // The star is added to the rules and to the result after the level has finished, so neither may
  // be closed to changes at that point.
  EXPECT_EQ(lm().Reglas().estrellas(), 1) << "the child saw it land";
  EXPECT_EQ(gm().estrellas(), 1);
}

TEST_F(FinalDeNivel, APauseTappedJustBeforeTheEndGivesWayToTheEndSequence) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Segundos(1);
  Pulsar("BotonPausa");
  // The pause is still under way here and has not taken hold, which is the state the end marker
  // must interrupt.
  ASSERT_TRUE(lm().Pausando());
  lm().goFin()->transform().SetPosition(Heroe()->transform().position());
  Pasos(2);
  ASSERT_TRUE(lm().Reglas().juegoFinalizado());
  // Gives the interrupted pause time to take hold if it were going to. The game must still run at
  // normal speed, with no pause screen.
  Segundos(0.5f);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(lm().JuegoEnPausa());
  EXPECT_FALSE(lm().PantallaPausa()->activeSelf());
  Segundos(2.5f);
  EXPECT_NE(Object::Find("PantallaFin"), nullptr) << "the end screen comes up";
}

TEST_F(FinalDeNivel, APlainBalloonBurstsInFrontOfTheEndScreen) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  lm().SumarEstrella(false);  // a star won: the balloons come
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  ASSERT_TRUE(Hasta([&] { return Object::Find("PantallaFin") != nullptr; }, 4));
  // The veil of the end screen is the reference for drawing order, so it is fetched once the
  // screen is known to exist.
  const auto& velo = *Object::Find("PantallaFin")->transform().Find("Velo")->gameObject().GetComponent<platform::SpriteRenderer>();
  Object* liso = nullptr;
  // The search is repeated until a balloon without a star is on screen, as balloons come into view
  // while they rise. If several qualify at once, the last in the list is taken.
  ASSERT_TRUE(Hasta([&] {
    for (auto& g : Object::Find("Globos")->GetComponent<GlobosManager>()->globos())
      if (!g->GetComponent<GloboScript>()->EstrellaActivada && EnPantalla(CentroGlobo(*g))) liso = g.Get();
    return liso != nullptr;
  }, 10));
  Tap(CentroGlobo(*liso));
  // Confirms that the tap burst this very balloon, and not another one in front of it.
  ASSERT_TRUE(liso->GetComponent<GloboScript>()->explotado());
  const auto& fx = *liso->transform().Find("FX_Globo")->gameObject().GetComponent<platform::ParticleEffect>();
  // A higher sorting layer is drawn in front, and within the same layer the higher order decides.
  // The burst has to win one way or the other.
  EXPECT_TRUE(fx.sortingLayer() > velo.sortingLayer() ||
              (fx.sortingLayer() == velo.sortingLayer() && fx.sortingOrder() > velo.sortingOrder()))
      << "the burst is drawn on " << fx.sortingLayerName() << ", under the veil on " << velo.sortingLayerName();
}

}  // namespace
}  // namespace kelvora::testing
