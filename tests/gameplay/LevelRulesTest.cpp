// SPDX-License-Identifier: GPL-3.0-or-later
// The level's rules played through the real scene: catches, the group bonus, the bonus run, the
// repeat of normal mode, penalties, life and its loss, the good witch, minigame lives and targets.
#include "tests/gameplay/GameplayFixture.h"

#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "language/LocalizationManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/TextMesh.h"

namespace kelvora::testing {
namespace {

using platform::Object;

// One case of the group bonus: the size of the group, how many of its pieces the hero catches, and
// the score expected at the end.
struct CasoGrupo {
  int piezas;
  int atrapadas;
  int puntos;
};

class CompletionBonus : public GameplayTest, public ::testing::WithParamInterface<CasoGrupo> {};

// Each catch is worth 1 point, and catching the whole group adds its size once more: 5 of 5 gives
// 5 + 5 = 10, while 4 of 5 stays at 4. A group of one earns no second count, so 1 of 1 gives 1.
// The objective of 200 is far out of reach, which keeps the bonus run from mixing into the score.
TEST_P(CompletionBonus, EveryPieceCountsAndAWholeGroupCountsAgain) {
  const CasoGrupo c = GetParam();
  Jugar({Entrada("Igual", "Igual", 1, c.piezas)}, 200);
  auto grupos = Grupos();
  ASSERT_EQ(grupos.size(), 1u);
  GroupController& g = *grupos[0];
  ASSERT_EQ(g.numFormas(), c.piezas);
  ASSERT_TRUE(EsperarVisible(g));
  for (int i = 0; i < c.atrapadas; ++i) Tocar(*g.Piezas()[static_cast<std::size_t>(i)], 0.1f);
  Segundos(1.5f);
  EXPECT_EQ(lm().Reglas().puntuacion(), c.puntos);
  EXPECT_FALSE(lm().Reglas().modoBonus());
}

INSTANTIATE_TEST_SUITE_P(Grupos, CompletionBonus,
                         ::testing::Values(CasoGrupo{5, 5, 10}, CasoGrupo{5, 4, 4}, CasoGrupo{1, 1, 1},
                                           CasoGrupo{3, 3, 6}));

TEST_F(GameplayTest, AWrongPieceCostsOnePenaltyAndTumbles) {
  Jugar({Entrada("Diferente", "Diferente", 1, 1)}, 200);
  GroupController& g = *Grupos().at(0);
  ASSERT_TRUE(EsperarVisible(g));
  ShapeController& mala = *g.Piezas()[0];
  // The hero is set right on the piece and left there, so the later check can show that lasting
  // overlap is not a second hit.
  Heroe()->transform().SetPosition(mala.transform().position());
  Pasos(3);
  EXPECT_TRUE(mala.cayendo());
  EXPECT_FALSE(mala.colliderActivo());
  EXPECT_EQ(lm().Penalizaciones(), 1);
  // A wrong piece takes 0.05 of a full bar of 1. Ground animals cost more: in EightHazardHits
  // eight of them bring the bar to zero or below.
  EXPECT_NEAR(lm().Reglas().vida(), 0.95f, 1e-5f);
  EXPECT_TRUE(Heroe()->paralizado());
  Pasos(3);  // still on it: no second contact
  EXPECT_EQ(lm().Penalizaciones(), 1);
  Segundos(1.1f);
  EXPECT_FALSE(Heroe()->paralizado());
}

TEST_F(GameplayTest, TheBonusRunStartsOnlyWhenTheObjectiveIsPassed) {
  DataManager::SetBrujaSeleccionada(1);
  // The 45 points are stored before the level starts, because the level reads them as its starting
  // total. With an objective of 50, five are still to be won.
  DataManager::SetPuntosBruja(1, 45, false);
  Jugar({Entrada("Igual", "Igual", 8, 1)}, 50);
  ASSERT_EQ(lm().Reglas().puntuacionAntes(), 45);
  auto grupos = Grupos();
  ASSERT_EQ(grupos.size(), 8u);
  for (int i = 0; i < 5; ++i) {
    // The groups come one after another, so each is waited for before its piece is touched.
    ASSERT_TRUE(EsperarVisible(*grupos[static_cast<std::size_t>(i)]));
    Tocar(*grupos[static_cast<std::size_t>(i)]->Piezas()[0], 0.05f);
  }
  Segundos(1.2f);
  EXPECT_EQ(lm().Reglas().puntuacion(), 5);
  EXPECT_FALSE(lm().Reglas().modoBonus()) << "exactly the objective starts nothing";
  ASSERT_TRUE(EsperarVisible(*grupos[5]));
  // The sixth catch would make 45 + 6 = 51, past the objective of 50. That starts the bonus run,
  // and the level's own score is held at 50 - 45 = 5.
  Tocar(*grupos[5]->Piezas()[0]);
  EXPECT_TRUE(lm().Reglas().modoBonus());
  EXPECT_EQ(lm().Reglas().puntuacion(), 5) << "points never pass the objective";
  EXPECT_FLOAT_EQ(lm().BonusSpeed(), 3);
  EXPECT_TRUE(lm().FiltroBonus()->enabled());
  // In the bonus run hits cost nothing.
  const int antes = lm().Penalizaciones();
  // The count is compared with its value just before this call, so the check doesn't depend on
  // hits taken earlier.
  lm().Penalizar(false);
  EXPECT_EQ(lm().Penalizaciones(), antes);
  EXPECT_FLOAT_EQ(lm().Reglas().vida(), 1);
}

TEST_F(GameplayTest, NormalModeGoesRoundUntilTheObjectiveThenEndsWithoutABonusRun) {
  Jugar({Entrada("Igual", "Igual", 2, 1)}, 1, /*modo=*/1);
  auto grupos = Grupos();
  ASSERT_EQ(grupos.size(), 2u);
  // The marker's layer tells what it does: 19 turns the level round, while the end marker looked
  // for in the next test is on layer 12.
  ASSERT_NE(lm().goFin(), nullptr);
  EXPECT_EQ(lm().goFin()->layer(), 19) << "normal mode ends its layout with the repeat marker";
  const float periodo = lm()._GetAvance();
  // Miss everything on the first pass: the repeat marker turns the level round.
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().repeticionNivel(); }, 30));
  EXPECT_FALSE(lm().Reglas().juegoFinalizado());
  // The content comes again, one period later.
  const float x0 = grupos[0]->transform().position().x;
  // Scrolling only lowers x, so a rise of more than 1 means the group was laid out again. The wait
  // stops as soon as that shows, while the group is still close to its new place.
  ASSERT_TRUE(Hasta([&] { return grupos[0]->transform().position().x > x0 + 1; }, 20));
  EXPECT_NEAR(grupos[0]->transform().position().x, periodo - 25, 0.5f);
  // Now both catches pass the objective of 1: the end marker comes 10 ahead, no bonus run.
  for (GroupController* g : grupos) {
    // The groups have already gone by once, so their pieces are activated again before waiting to
    // see them.
    g->ActivarTodos();
    ASSERT_TRUE(EsperarVisible(*g));
    Tocar(*g->Piezas()[0]);
  }
  EXPECT_FALSE(lm().Reglas().modoBonus());
  EXPECT_TRUE(lm().Reglas().finNivelColocado());
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 10));
  // Two catches make 2 points against an objective of 1, and the delivered score is capped at 1.
  EXPECT_EQ(gm().puntuacion().Numero(), 1);
  EXPECT_EQ(LevelResultJson(0).find("\"result\":\"completed\"") != std::string::npos, true) << LevelResultJson(0);
}

TEST_F(GameplayTest, NormalModePassingTheObjectiveOnTheFirstPassPlacesTheEndSeventyAhead) {
  // Same mode and objective as the test before, but both catches come before any repeat. That is
  // what brings the bonus run here: the first catch only equals the objective of 1, the second
  // passes it.
  Jugar({Entrada("Igual", "Igual", 3, 1)}, 1, /*modo=*/1);
  auto grupos = Grupos();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(EsperarVisible(*grupos[static_cast<std::size_t>(i)]));
    Tocar(*grupos[static_cast<std::size_t>(i)]->Piezas()[0], 0.05f);
  }
  Segundos(1.2f);
  EXPECT_TRUE(lm().Reglas().modoBonus());
  EXPECT_FALSE(lm().goFin()->activeSelf()) << "the repeat marker is hidden";
  // goFin() still gives the hidden repeat marker, so the new end marker is found by its layer
  // among the scene's objects.
  Object* fin = nullptr;
  for (auto& o : engine_->activeScene().objects())
    if (o->layer() == 12) fin = o.get();
  ASSERT_NE(fin, nullptr);
  // It was placed at world x 70 and has scrolled (9 units per second) since.
  EXPECT_GT(fin->transform().position().x, 55);
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 15));
  EXPECT_EQ(gm().puntuacion().Numero(), 1);
}

// The mode to play and whether eight hits lose the level in it: mode 1 does, mode 0 goes on with
// the bar refilled.
struct CasoVida {
  int modo;
  bool pierde;
};

class EightHazardHits : public GameplayTest, public ::testing::WithParamInterface<CasoVida> {};

// A hero left on the ground meets every ground animal: eight hits empty the life bar.
TEST_P(EightHazardHits, LoseTheNormalLevelOrBringTheGoodWitch) {
  const CasoVida c = GetParam();
  Jugar({Entrada("Gato", "Igual", 8, 1), Entrada("Igual", "Igual", 1, 1)}, 200, c.modo);
  // The wait also stops if the level ends early, so the exact count below then fails at once
  // instead of after 40 seconds.
  ASSERT_TRUE(Hasta([&] { return lm().Penalizaciones() >= 8 || lm().Reglas().juegoFinalizado(); }, 40));
  EXPECT_EQ(lm().Penalizaciones(), 8);
  EXPECT_EQ(lm().Perdido(), c.pierde);
  if (c.pierde) {
    EXPECT_TRUE(lm().Reglas().juegoFinalizado());
    EXPECT_TRUE(lm().PantallaFinJuegoPerdido()->activeSelf());
    EXPECT_EQ(gm().puntuacion().Numero(), -1) << "a lost level delivers nothing";
    auto ev = Eventos("Nivel-1-1-N");
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(Resultado(ev.back()), "fracaso");
    EXPECT_NE(LevelResultJson(0).find("\"result\":\"lost\""), std::string::npos);
  } else {
    EXPECT_FALSE(lm().Reglas().juegoFinalizado());
    // The bar is seen empty before the refill, which takes a moment: it is checked again 1.6
    // seconds later.
    EXPECT_LE(lm().Reglas().vida(), 0.f);
    Segundos(1.6f);
    EXPECT_FLOAT_EQ(lm().Reglas().vida(), 1.f) << "the good witch refills the bar";
    EXPECT_FALSE(lm().Perdido());
  }
}

INSTANTIATE_TEST_SUITE_P(Modos, EightHazardHits, ::testing::Values(CasoVida{1, true}, CasoVida{0, false}));

TEST_F(GameplayTest, HitsWhileGiantOrAfterTheEndCostNothing) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Heroe()->SerGigante(false);
  lm().Penalizar(false);
  EXPECT_EQ(lm().Penalizaciones(), 0);
  EXPECT_FLOAT_EQ(lm().Reglas().vida(), 1);
  // Back to normal size first, so that the second hit can only be ignored because the level has
  // ended.
  Heroe()->SerNormal();
  lm().EndLevel();
  lm().Penalizar(true);
  EXPECT_EQ(lm().Penalizaciones(), 0);
}

TEST_F(GameplayTest, TwoHitsKeepTheHeroParalysedUntilASecondAfterTheLast) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  lm().Penalizar(false);
  Segundos(0.6f);
  lm().Penalizar(false);
  // The hits fall at 0 and 0.6 seconds. At 1.5 the first one's second is long over, yet the hero
  // is still held; at 1.7, 1.1 after the last hit, he is free.
  Segundos(0.9f);
  EXPECT_TRUE(Heroe()->paralizado());
  Segundos(0.2f);
  EXPECT_FALSE(Heroe()->paralizado());
}

TEST_F(GameplayTest, MinigameLivesShrinkTheHeroThenEndIt) {
  Jugar({}, 200, 0, 0, /*minijuego=*/1, "1-mj");
  ASSERT_EQ(lm().minijuego(), 1);
  EXPECT_EQ(lm().Reglas().vidasMinijuego(), 2);
  EXPECT_EQ(lm().formasMinijuego().size(), 20u);
  lm().Penalizar(false);
  Segundos(0.6f);
  EXPECT_FLOAT_EQ(Heroe()->escalaActual(), 0.5f) << "first hit: tiny";
  EXPECT_FALSE(lm().Reglas().finNivelColocado());
  lm().Penalizar(false);
  // The second hit uses up the last of the two lives. The end marker and the end screen come
  // within the same call, but the game counts as finished only later, hence the wait.
  EXPECT_TRUE(lm().Reglas().finNivelColocado());
  EXPECT_TRUE(lm().PantallaFinMinijuegos()->activeSelf());
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 5));
  auto ev = Eventos("Minijuego-1-F");
  ASSERT_GE(ev.size(), 2u);
  // Running out of lives is the normal end of a minigame and is reported as "exito", unlike a lost
  // level, which reports "fracaso".
  EXPECT_EQ(Resultado(ev.back()), "exito");
}

TEST_F(GameplayTest, AGiantPotionInAMinigameGivesALifeAndTheNextHitRestoresTheSize) {
  Jugar({}, 200, 0, 0, 1, "1-mj");
  // The potion raises the lives from 2 to 3. The hit that follows brings the hero from giant to
  // scale 1, not down to the 0.5 that a hit at normal size gives.
  lm().AplicarPowerUP(0);
  EXPECT_EQ(lm().Reglas().vidasMinijuego(), 3);
  EXPECT_FALSE(Heroe()->Gigante) << "in a minigame the giant is not protected";
  Segundos(0.6f);
  lm().Penalizar(false);
  Segundos(0.6f);
  EXPECT_FLOAT_EQ(Heroe()->escalaActual(), 1.f);
  EXPECT_FALSE(lm().Reglas().finNivelColocado());
}

TEST_F(GameplayTest, EveryFifthMinigameCatchGivesAStarAndANewTarget) {
  Jugar({}, 200, 0, 0, 3, "3-mj");
  // The target is copied now because the fifth catch replaces it; shape and colour must both
  // differ afterwards.
  const int forma = gm().FormaCorrecta(), color = gm().ColorCorrecto();
  ASSERT_EQ(AtraparMinijuego(5), 5);
  Segundos(2);
  EXPECT_EQ(lm().Reglas().estrellas(), 1);
  EXPECT_EQ(lm().Reglas().estrellasMinijuego(), 1);
  EXPECT_NE(gm().FormaCorrecta(), forma);
  EXPECT_NE(gm().ColorCorrecto(), color);
  auto* g = lm().formasMinijuego()[0]->GetComponent<GroupController>();
  EXPECT_EQ(g->Piezas()[0]->MiForma, gm().FormaCorrecta()) << "the pool is dressed for the new target";
}

TEST_F(GameplayTest, TheAnimalMinigameNamesAndCaptionsTheAnimalNotAShape) {
  // Voice and its language are set before the level starts, since the opening already speaks.
  DataManager::Voz(true);
  DataManager::IdiomaVoz("en");
  Jugar({}, 200, 0, 0, /*minijuego=*/1, "1-mj");
  auto* audio = dynamic_cast<platform::NullAudioBackend*>(&platform::AudioSystem::Find()->backend());
  ASSERT_NE(audio, nullptr);
  Segundos(3);  // the opening names what is wanted
  const std::string& animal = gm().DefinicionFormasAnimal().at(0)._clips[0];
  EXPECT_EQ(audio->CountPlays(animal), 1) << animal;
  // The shape and colour words at the same index 0 must stay silent, which catches a lookup in the
  // wrong table.
  EXPECT_EQ(audio->CountPlays(gm().DefinicionFormas().at(0)._clips[0]), 0) << "no shape word over an animal";
  EXPECT_EQ(audio->CountPlays(gm().DefinicionColores().at(0)._clips[0]), 0);
  const std::string titulo = Object::FindIncludingInactive("TituloModelo")->GetComponent<platform::TextMesh>()->text();
  EXPECT_EQ(titulo, LocalizationManager::Localize("Gato", "")) << "the caption names the animal";
}

// Reads the caption even while its object is inactive; the object must exist in the scene.
std::string Titulo() {
  return Object::FindIncludingInactive("TituloModelo")->GetComponent<platform::TextMesh>()->text();
}

// Wrong squares in another colour: "square" alone would not tell the child which one to take.
TEST_F(GameplayTest, TheCaptionNamesTheColourWhenWrongPiecesShareTheShape) {
  Jugar({Entrada("Igual", "Igual", 2, 1), Entrada("Igual", "Diferente", 2, 1)}, 200);  // a red square wanted
  // Whole phrases are compared because word order and endings change with the language: the colour
  // follows the noun in Spanish, and German needs "Rotes" to agree with "Quadrat".
  const std::pair<const char*, const char*> idiomas[] = {
      {"es", "Cuadrado rojo"}, {"en", "Red square"}, {"de", "Rotes Quadrat"}, {"ru", "Красный квадрат"},
      {"fi", "Punainen neliö"}, {"jp", "あかい しかく"}};
  for (const auto& [idioma, titulo] : idiomas) {
    // No frame is run between this call and the check, so the caption has to change within the
    // call itself.
    LocalizationManager::SetLanguage(idioma);
    EXPECT_EQ(Titulo(), titulo) << idioma;
  }
  // The language is shared static state, so it is put back for the tests that follow.
  LocalizationManager::SetLanguage("es");
}

TEST_F(GameplayTest, TheCaptionIsTheShapeAloneWhenEveryOtherColourIsAnotherShape) {
  // No wrong piece is a square here, neither the other shapes nor the cat, so "Cuadrado" alone is
  // enough to tell the right one.
  Jugar({Entrada("Igual", "Igual", 2, 1), Entrada("Diferente", "Diferente", 2, 1), Entrada("Gato", "Diferente", 1, 1)},
        200);
  EXPECT_EQ(Titulo(), LocalizationManager::Localize("Cuadrado", ""));
}

}  // namespace
}  // namespace kelvora::testing
