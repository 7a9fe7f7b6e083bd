// SPDX-License-Identifier: GPL-3.0-or-later
// The hero and the touch input through the real scene: scripted fingers, on-screen buttons, the
// back key, the tap counter and the help hint.
#include "platform/render/SpriteRenderer.h"
#include "tests/gameplay/GameplayFixture.h"

#include "gameplay/AyudaGameplay.h"
#include "gameplay/InputController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::Vector3;

class PlayerInput : public GameplayTest {
protected:
  // A failed ASSERT_TRUE leaves this helper but not the test that called it, so later failures in
  // that test may just follow from a hero who was never released.
  void Liberado() { ASSERT_TRUE(Hasta([&] { return !Heroe()->Blocked; }, 6)); }
  float Y() { return Heroe()->transform().position().y; }
};

TEST_F(PlayerInput, TheOpeningSequenceReleasesTheHeroWhoThenFliesToTheFingerAndFallsBack) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  EXPECT_TRUE(Heroe()->Blocked);
  const float suelo = Heroe()->suelo();
  // While blocked a held finger does nothing.
  Dedo({-6, suelo + 2, 0}, true);
  // Blocked is still set during these steps, so the height must equal the floor exactly, without
  // tolerance.
  Pasos(30);
  EXPECT_FLOAT_EQ(Y(), suelo);
  Liberado();
  // Held 2 units above: top speed first, then it settles at the finger less 0.5.
  const float objetivo = suelo + 2 - 0.5f;
  // The peak is tracked frame by frame because the hero has slowed down again by the time he
  // settles at the finger.
  float vMax = 0;
  for (int i = 0; i < 240; ++i) {
    // The finger is fed again before each step; true marks the first contact and false a finger
    // that is still held.
    Dedo({-6, suelo + 2, 0}, false);
    Pasos(1);
    vMax = std::max(vMax, Heroe()->velocidadVertical());
  }
  EXPECT_NEAR(vMax, 2.f, 0.05f);
  EXPECT_NEAR(Y(), objetivo, 0.05f);
  Soltar({-6, suelo + 2, 0});
  Segundos(1.5f);
  // Exact comparison with the floor and with zero speed: the fall must end on the ground with no
  // overshoot or leftover motion.
  EXPECT_FLOAT_EQ(Y(), suelo);
  EXPECT_FLOAT_EQ(Heroe()->velocidadVertical(), 0);
}

TEST_F(PlayerInput, CharacterThreeFollowsSidewaysOnlyToItsLimitAndOnlyAfterTheStart) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200, 0, /*personaje=*/3);
  Liberado();
  // The finger sits at x = 9, far past the sideways limit of 4.5, so the hero's stop at 4.5 comes
  // from the limit and not from the finger.
  Dedo({9, 0, 0}, true);
  Pasos(20);
  EXPECT_NEAR(Heroe()->transform().position().x, -6, 1e-4f) << "no sideways motion before the start";
  // Release and start are separate moments: Blocked is already false here while Iniciado may still
  // be pending, and sideways motion waits for the second.
  ASSERT_TRUE(Hasta([&] { return Heroe()->Iniciado; }, 6));
  for (int i = 0; i < 60 * 10; ++i) {
    Dedo({9, 0, 0}, false);
    Pasos(1);
  }
  EXPECT_NEAR(Heroe()->transform().position().x, 4.5f, 0.05f);
  // The height is read while the finger is still down. After letting go it must hold, unlike the
  // default character in the opening test, who drops back to the floor.
  const float alto = Y();
  Soltar({9, 0, 0});
  Segundos(2);
  EXPECT_NEAR(Y(), alto, 0.05f) << "the last aimed height is kept";
}

TEST_F(PlayerInput, ThePauseButtonStopsTimeAfterAFifthOfASecondAndNeverMovesTheHero) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Liberado();
  const float y = Y();
  Pulsar("BotonPausa");
  EXPECT_TRUE(lm().JuegoEnPausa());
  EXPECT_TRUE(lm().PantallaPausa()->activeSelf());
  EXPECT_FLOAT_EQ(Y(), y) << "a button touch does not push the hero";
  // A second pause within 0.2 s changes nothing.
  lm().Pausar(false);
  EXPECT_TRUE(lm().JuegoEnPausa());
  // The pause is reported at once but the clock stops a little later, so the time scale is checked
  // only after waiting past the 0.2 s.
  Segundos(0.3f);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0);
  // The x of Formas serves as the measure of the level's progress, and it must not change over 30
  // further engine steps.
  const float x = Object::Find("Formas")->transform().position().x;
  Pasos(30);
  EXPECT_FLOAT_EQ(Object::Find("Formas")->transform().position().x, x) << "the level stands still";
  Pulsar("BotonContinuar");
  EXPECT_FALSE(lm().JuegoEnPausa());
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(lm().PantallaPausa()->activeSelf());
}

TEST_F(PlayerInput, TakingOffAndLandingSoundAndMoveTheHeroInFrontAndBack) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Liberado();
  // Counting plays needs the null audio backend; with any other one the cast gives null and the
  // test stops here.
  auto* audio = dynamic_cast<platform::NullAudioBackend*>(&platform::AudioSystem::Find()->backend());
  ASSERT_NE(audio, nullptr);
  auto sonidos = [&](const char* clip) { return audio->CountPlays(std::string("efectos/") + clip); };
  auto orden = [&] {
    return Heroe()->transform().Find("Poses")->Find("volar-1")->gameObject().GetComponent<platform::SpriteRenderer>()->sortingOrder();
  };
  const int enSuelo = orden();
  // Sounds may have been played before this point, so the checks compare with these counts instead
  // of with fixed totals.
  const int salidas = sonidos("Salida"), derrapes = sonidos("Derrape");
  const float suelo = Heroe()->suelo();
  Dedo({-6, suelo + 3, 0}, true);
  for (int i = 0; i < 60; ++i) {
    Dedo({-6, suelo + 3, 0}, false);
    Pasos(1);
  }
  EXPECT_EQ(sonidos("Salida"), salidas + 1) << "one take-off";
  EXPECT_GT(orden(), enSuelo) << "in the air the hero flies in front";
  Soltar({-6, suelo + 3, 0});
  // Reaching the floor is awaited first; the half second after it leaves room for the landing
  // sound and the return of the drawing order.
  ASSERT_TRUE(Hasta([&] { return Heroe()->transform().position().y <= suelo; }, 4));
  Segundos(0.5f);
  EXPECT_EQ(sonidos("Derrape"), derrapes + 1) << "one landing";
  EXPECT_EQ(orden(), enSuelo);
  // Checked again after landing, so that touching down is not counted as a second take-off.
  EXPECT_EQ(sonidos("Salida"), salidas + 1);
}

TEST_F(PlayerInput, TheBackKeyPausesAndAnEndedLevelCannotBePaused) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  // The key is held for one step and then released, which makes a single press.
  platform::Input::FeedKey(platform::Key::Escape, true);
  Pasos(1);
  platform::Input::FeedKey(platform::Key::Escape, false);
  EXPECT_TRUE(lm().JuegoEnPausa());
  // A pause change within 0.2 s of the last one is ignored, so without this wait the Pausar(false)
  // below would have no effect and the level would end while paused.
  Segundos(0.3f);
  lm().Pausar(false);
  lm().EndLevel();
  lm().Pausar(true);
  EXPECT_FALSE(lm().JuegoEnPausa());
}

// One row per button: the name of the object to press and the scene that must be active
// afterwards.
struct CasoBoton {
  const char* boton;
  const char* escena;
};

class LevelButtons : public GameplayTest, public ::testing::WithParamInterface<CasoBoton> {};

TEST_P(LevelButtons, LeaveOrReplayTheLevel) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  // The old manager's address is kept just for comparison. It must not be dereferenced after the
  // button, because the reload may have destroyed it.
  LevelManager* antes = &lm();
  if (std::string(GetParam().boton) == "BotonAtras") {
    // Leaving from the pause screen keeps nothing and reports the abandon.
    Pulsar("BotonPausa");
    // By now the clock has really stopped, which gives the time scale check after leaving its
    // meaning.
    Segundos(0.3f);
  }
  Pulsar(GetParam().boton);
  Pasos(2);
  EXPECT_EQ(engine_->activeScene().name(), GetParam().escena);
  EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1) << "no stopped clock is carried over";
  if (std::string(GetParam().escena) == "Menu") {
    EXPECT_EQ(gm().puntuacion().Numero(), 0);
    auto ev = Eventos("Nivel-1-1-F");
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(Resultado(ev.back()), "abandona");
  } else {
    EXPECT_NE(LevelManager::Instance(), antes);
  }
}

INSTANTIATE_TEST_SUITE_P(Botones, LevelButtons,
                         ::testing::Values(CasoBoton{"BotonAtras", "Menu"}, CasoBoton{"BotonRepetir", "Gameplay"}));

TEST_F(PlayerInput, FiveQuickReleasesShowTheTutorialOnceAndSlowOnesNever) {
  Jugar({Entrada("Igual", "Igual", 20, 5)}, 500);  // long enough not to end meanwhile
  Liberado();
  auto* input = Object::Find("InputController")->GetComponent<InputController>();
  // One tap is three steps held, one step after the release and then the given pause, so the pause
  // decides whether the taps count as quick.
  auto toque = [&](float pausa) {
    Dedo({-6, 0, 0}, true);
    Pasos(3);
    Soltar({-6, 0, 0});
    Pasos(1);
    Segundos(pausa);
  };
  // Taps more than a second apart are a child flying on purpose: no tutorial.
  for (int i = 0; i < 6; ++i) toque(1.1f);
  // Six slow taps are more than the five needed, so it is the gap between them that keeps the
  // tutorial away and not their number.
  EXPECT_FALSE(input->tutorialMostrado());
  EXPECT_FALSE(lm().MostrandoTutorial());
  for (int i = 0; i < 4; ++i) toque(0.05f);
  EXPECT_FALSE(input->tutorialMostrado()) << "four quick releases are not enough";
  toque(0.05f);
  EXPECT_TRUE(input->tutorialMostrado()) << "the fifth shows it";
  // The input controller sets its flag with the fifth release; the level manager and the tutorial
  // object are checked two steps later.
  Pasos(2);
  EXPECT_TRUE(lm().MostrandoTutorial());
  EXPECT_TRUE(Object::Find("Tutorial") != nullptr);
  // Once the tutorial has ended, more quick releases do not bring it back.
  ASSERT_TRUE(Hasta([&] { return !lm().MostrandoTutorial(); }, 5));
  for (int i = 0; i < 6; ++i) toque(0.05f);
  Pasos(2);
  EXPECT_FALSE(lm().MostrandoTutorial());
}

struct CasoAyuda {
  int personaje;
  bool muestra;
};

class HelpHint : public GameplayTest, public ::testing::WithParamInterface<CasoAyuda> {};

TEST_P(HelpHint, ShowsAfterFiveIdleSecondsForTheFirstCharacterOnly) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200, 0, GetParam().personaje);
  ASSERT_TRUE(Hasta([&] { return !Heroe()->Blocked; }, 6));
  auto* ayuda = Object::Find("Ayuda")->GetComponent<AyudaGameplay>();
  // The two waits straddle the five-second mark: 4.8 s is too early, and 4.8 + 0.4 = 5.2 s is past
  // it.
  Segundos(4.8f);
  EXPECT_FALSE(ayuda->visible());
  Segundos(0.4f);
  EXPECT_EQ(ayuda->visible(), GetParam().muestra);
  // For the character with the hint, one step with a finger down must hide it again.
  Dedo({-6, 0, 0}, true);
  Pasos(1);
  EXPECT_FALSE(ayuda->visible());
}

TEST_F(PlayerInput, TheHelpHintIsNotDrawnWhenTheLevelOpens) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  auto* dibujo = Object::Find("Ayuda")->GetComponentInChildren<platform::SpriteRenderer>(true);
  ASSERT_NE(dibujo, nullptr);
  // The highest alpha is kept from the moment the level opens, since a flash of a single frame
  // would be gone by the end of the loop.
  float mayor = dibujo->color().a;
  for (int i = 0; i < 60; ++i) {
    Pasos(1);
    mayor = std::max(mayor, dibujo->color().a);
  }
  EXPECT_FLOAT_EQ(mayor, 0) << "the hint flashed as the level opened";
}

INSTANTIATE_TEST_SUITE_P(Personajes, HelpHint, ::testing::Values(CasoAyuda{0, true}, CasoAyuda{1, false}));

}  // namespace
}  // namespace kelvora::testing
