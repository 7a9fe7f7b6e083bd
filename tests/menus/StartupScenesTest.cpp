// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "StartupScenesFixture.h"
#include "menus/FamiliaAnimations.h"
#include "menus/LoadCompany.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace kelvora;

namespace {

// Plays the hand-over from the loading scene through company to the menu and checks what is on
// screen or audible at given moments. Time passes only through Pasos, at 60 frames a second, so n
// frames are n / 60 simulated seconds. Each test sets Cinematica before it loads a scene, which
// keeps the film out of the way.
class StartupScenesTest : public startup_scenes::StartupScenesFixture {};

TEST_F(StartupScenesTest, TheLoadingWheelSpinsUntilTheStartUpSceneTakesOver) {
  DataManager::SetCinematica(1);
  engine_->LoadSceneNow("Carga");
  Pasos(1);
  platform::Object* rueda = platform::Object::Find("Cargando");
  ASSERT_NE(rueda, nullptr);
  const float antes = rueda->transform().localRotation();
  // 30 frames are half a second, so the wheel should turn 80 x 0.5 = 40 degrees.
  Pasos(30);
  // 80 degrees a second about the forward axis.
  EXPECT_NEAR(rueda->transform().localRotation() - antes, 80.f * 30 * kDt, 1.f);
  EXPECT_EQ(Escena(), "Carga");
  EXPECT_EQ(KelvoraManager::Instance(), nullptr);
  // At most 120 frames, or two seconds: a scene that never changes fails the next check instead of
  // hanging the test.
  for (int i = 0; i < 120 && Escena() == "Carga"; ++i) Pasos(1);
  EXPECT_EQ(Escena(), "company");
  EXPECT_NE(KelvoraManager::Instance(), nullptr);
}

TEST_F(StartupScenesTest, TheLogoOutlivesTheStartUpSceneForSevenSeconds) {
  DataManager::SetCinematica(1);
  engine_->LoadSceneNow("company");
  Pasos(1);
  ASSERT_NE(platform::Object::Find("Logo"), nullptr);
  for (int i = 0; i < 120 && Escena() != "Menu"; ++i) Pasos(1);
  ASSERT_EQ(Escena(), "Menu");
  EXPECT_NE(platform::Object::Find("Logo"), nullptr);
  Pasos(static_cast<int>(5.5f * 60));
  EXPECT_NE(platform::Object::Find("Logo"), nullptr);
  Pasos(60);
  EXPECT_EQ(platform::Object::Find("Logo"), nullptr);
}

TEST_F(StartupScenesTest, TheLogoPlaysTheJingleAndThenTheNameOnlyWithSoundOn) {
  for (bool sonido : {true, false}) {
    DataManager::SetSonido(sonido);
    DataManager::SetCinematica(1);
    engine_->LoadSceneNow("company");
    Pasos(2);
    auto* jingle = platform::Object::Find("Logo")->GetComponent<platform::AudioSource>();
    auto* voz = platform::Object::Find("VozEntrada")->GetComponent<platform::AudioSource>();
    EXPECT_EQ(jingle->isPlaying(), sonido);
    EXPECT_FALSE(voz->isPlaying());
    Pasos(static_cast<int>(2.6f * 60));
    EXPECT_EQ(voz->isPlaying(), sonido);
    // Each round ends with a new engine and store, so no sound or scene carries over; gtest's own
    // TearDown closes the last one.
    TearDown();
    SetUp();
  }
}

}  // namespace
