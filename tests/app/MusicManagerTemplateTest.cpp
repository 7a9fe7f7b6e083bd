// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up scene as the game builds it, with the generated sounds: the music manager is there,
// survives the change to "Menu" and plays the real theme; a speaking scene says the real prompts.
#include "app/CompositionRoot.h"
#include "scenes/MusicManagerTemplate.h"

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "language/BibliotecaSonidos.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "scenes/SceneRegistry.h"
#include "scenes/VoiceManagerTemplate.h"

using namespace kelvora;
using Kind = platform::AudioEvent::Kind;

namespace {

// Runs the game's scenes on an engine whose audio system has a recording backend, so a test reads
// which clips were started from the backend's events instead of listening. The sound library,
// voice manager, resource folders and preferences are reached through static calls and outlive a
// test, so they are set up before each one and put back after it.
class GameSoundsTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated-assets");
    BibliotecaSonidos::Olvidar();
    VoiceManager::ResetForTests();
    auto backend = std::make_unique<platform::NullAudioBackend>();
    // The raw pointer is taken before the move: the audio system then owns the backend and the
    // engine owns the system, so `null` is good only while `engine` lives.
    null = backend.get();
    engine.AddSystem(std::make_unique<platform::AudioSystem>(std::move(backend)));
    ConnectLayers();
    RegisterGameScenes(engine);
  }
  void TearDown() override {
    VoiceManager::ResetForTests();
    BibliotecaSonidos::Olvidar();
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
    platform::Preferences::Close();
  }
  platform::Engine engine;
  platform::NullAudioBackend* null = nullptr;
};

TEST_F(GameSoundsTest, StartUpMakesTheMusicManagerWithEveryRecordingAndTheMenuPlaysTheMainTheme) {
  // Marks the film as seen, so the start-up scene goes on to the menu.
  DataManager::SetCinematica(1);
  // Capturing starts before the scene loads, so warnings logged during loading count too.
  platform::LogCapture log;
  engine.LoadSceneNow("company");
  // 15 steps of 0.1 s make 1.5 s, which leaves the menu about half a second to start its theme.
  for (int i = 0; i < 15; ++i) engine.Step(0.1f);  // the game manager loads "Menu" after 1 s
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  MusicManager* mm = MusicManager::Instance();
  ASSERT_TRUE(mm);
  for (const TemaMusical& t : mm->Temas) {
    ASSERT_TRUE(t.Sonido);
    EXPECT_TRUE(t.Sonido->clip()) << t.Nombre;
  }
  for (const EfectoSonido& e : mm->EfectosSonido) EXPECT_TRUE(e.Sonido) << e.Nombre;
  EXPECT_TRUE(mm->Error1 && mm->Error2);
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "sounds/")) << "no recording is missing";
  // Music only: the company logo's jingle and voice are its own sources.
  auto plays = null->EventsOf(Kind::Play);
  // `rfind` with position 0 matches only at the start: "musica/MainTheme" gives 0 and stays, while
  // a clip from another folder gives npos and is erased.
  std::erase_if(plays, [](const auto& e) { return e.clip.rfind("musica/", 0) != 0; });
  // Exactly one start: a theme begun again at the scene change would count twice.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "musica/MainTheme");
  EXPECT_TRUE(plays[0].loop);
}

TEST_F(GameSoundsTest, ASpeakingSceneSaysTheGeneratedPrompts) {
  // The scene holds just what the voice template creates, so the three calls below account for all
  // the plays expected.
  engine.RegisterScene("Habla", [](platform::Scene& s) { VoiceManagerTemplate::Create(s); });
  DataManager::IdiomaVoz("es");
  DataManager::Voz(true);
  engine.LoadSceneNow("Habla");
  engine.Step(0.1f);
  VoiceManager* vm = VoiceManager::Instance();
  ASSERT_TRUE(vm);
  vm->PlayTitle();
  vm->PlayReady();
  vm->GiveCompliment();
  auto plays = null->EventsOf(Kind::Play);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "voz/es/titulo");
  EXPECT_EQ(plays[1].clip, "voz/es/preparado");
  // Only the prefix is fixed; whatever follows "elogio-" is accepted.
  EXPECT_EQ(plays[2].clip.rfind("voz/es/elogio-", 0), 0u);
}

}  // namespace
