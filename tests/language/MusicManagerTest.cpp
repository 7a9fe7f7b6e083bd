// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/MusicManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/DataManager.h"
#include "language/NombresSonidos.h"
#include "language/VoiceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "tests/language/SoundFixture.h"

using namespace kelvora;
using kelvora::platform::AudioEvent;

namespace {

// The start-up scene holds the music manager with a tone for every theme and effect; every other
// scene of the game is empty.
class MusicManagerTest : public kelvora::testing::SoundFixture {
protected:
  // Only registers the scenes. Nothing is loaded until a test calls Start, which leaves time to
  // choose the saved settings first.
  void SetUp() override {
    SoundFixture::SetUp();
    engine.RegisterScene("company", [this](platform::Scene& s) { Build(s); });
    for (const char* name : {"Menu", "Gameplay", "Edicion", "creditos", "EleccionNivel", "Didactico", "Didactico2",
                             "Didactico3", "Cinematica", "ZonaDidactica", "quickLoadScene"})
      engine.RegisterScene(name, [](platform::Scene&) {});
  }

  void Build(platform::Scene& s) {
    platform::Object& o = s.CreateObject("MusicManager");
    auto* mm = &o.AddComponent<MusicManager>();
    // Build runs again on every load of "company", so only the first manager is kept; the test of
    // a second start-up relies on that.
    if (!built) built = mm;
    // Makes each source on a child object of the manager's object and returns its address, which
    // the manager's fields keep.
    auto fuente = [&](const std::string& name, std::shared_ptr<const platform::AudioClip> clip, bool loop) {
      auto& src = s.CreateObject(name, &o).AddComponent<platform::AudioSource>();
      src.SetClip(std::move(clip));
      src.SetLoop(loop);
      return &src;
    };
    for (const std::string& t : NombresSonidos::Temas()) mm->Temas.push_back({t, fuente(t, Tone(t, 2), true), false});
    mm->FuentePasos = fuente("Pasos", Tone("pasos", 0.8), true);
    mm->FuenteVuelo = fuente("Vuelo", Tone("vuelo", 1), true);
    // This source has no clip of its own: effects are played through it as one-shots, each
    // bringing its clip from the list.
    mm->FuenteEfectos = fuente("Efectos", nullptr, false);
    for (const std::string& e : NombresSonidos::Efectos()) mm->EfectosSonido.push_back({e, Tone(e, 0.2)});
    mm->Error1 = Tone("Error1", 0.2);
    mm->Error2 = Tone("Error2", 0.2);
  }

  // The settings are saved before the scene loads because the manager takes its initial silence
  // from them. A failed ASSERT in here leaves only this helper, not the test that called it.
  void Start(bool soundOn = true, bool cinematicSeen = true) {
    DataManager::SetSonido(soundOn);
    DataManager::SetCinematica(cinematicSeen ? 1 : 0);
    engine.LoadSceneNow("company");
    engine.Step(kFrame);
    mm = built;
    ASSERT_EQ(MusicManager::Instance(), mm);
  }
  // Steps a frame after the request, so that the new scene is in place and the manager has reacted
  // to it when this returns.
  void Load(const std::string& scene) {
    engine.LoadScene(scene);
    engine.Step(kFrame);
  }
  /// The theme a child hears once the fade is over: the looping voices still sounding.
  std::string Theme() {
    std::string out;
    // Footsteps and flight loop as well and are left out by name. Two themes sounding together
    // give "A+B", which matches no single expected name, so an unfinished fade shows up as a
    // failure.
    for (const auto& v : Sounding())
      if (v.loop && v.volume > 0 && v.clip != "pasos" && v.clip != "vuelo") out += (out.empty() ? "" : "+") + v.clip;
    return out;
  }
  // Counts starts, not sounding voices, so a theme that was restarted counts twice even if it is
  // heard only once.
  int Plays(const std::string& clip) const { return null->CountPlays(clip); }

  MusicManager* built = nullptr;  // the first one the start-up scene made
  MusicManager* mm = nullptr;
};

TEST_F(MusicManagerTest, EachSceneGetsItsThemeAfterTheSceneBefore) {
  struct Step {
    const char* scene;
    const char* theme;  // heard once the fade is over
  };
  // The order of the rows matters, because the theme of "Menu" depends on the scene before it:
  // "MainTheme" after "EleccionNivel", silence after "Gameplay", and "AmbienteBosque" kept on
  // after "Edicion".
  const Step road[] = {
      {"EleccionNivel", "MainTheme"}, {"Menu", "MainTheme"},         {"Gameplay", "BrujaBuena"},
      {"Menu", ""},                   {"Edicion", "AmbienteBosque"}, {"Menu", "AmbienteBosque"},
      {"creditos", "MelodiaMarimbas"}, {"Didactico2", "Puzzles"},   {"Menu", "MainTheme"},
      {"ZonaDidactica", "Puzzles"},   {"Didactico", "Puzzles"},      {"Didactico3", "Puzzles"},
      {"company", "Puzzles"},         {"quickLoadScene", "MainTheme"}, {"Cinematica", "Puzzles"}};
  Start();
  EXPECT_EQ(Theme(), "") << "the start-up scene changes nothing";
  for (const Step& step : road) {
    Load(step.scene);
    // One second is longer than the half-second fade, so only the final theme is left to hear.
    Run(1.f);
    EXPECT_EQ(Theme(), step.theme) << "after loading " << step.scene;
    EXPECT_EQ(mm->nivelAnterior, step.scene);
  }
}

TEST_F(MusicManagerTest, MenuBeforeTheCinematicKeepsTheMusicAndBackFromEdicionDoesNotRestart) {
  Start(true, false);
  Load("EleccionNivel");
  Load("Menu");
  Run(1.f);
  EXPECT_EQ(Theme(), "MainTheme") << "cinematic not seen: no change";

  Load("Edicion");
  Run(1.f);
  Load("Menu");
  Run(1.f);
  EXPECT_EQ(Theme(), "AmbienteBosque");
  // "Edicion" and "Menu" have both been loaded by now, yet the theme was started only once.
  EXPECT_EQ(Plays("AmbienteBosque"), 1) << "already playing: only the marks change";
}

TEST_F(MusicManagerTest, CrossFadeTakesHalfASecondAndASecondChangeRestartsIt) {
  Start();
  mm->CambiaA("MainTheme");
  Run(1.f);
  mm->CambiaA("BrujaBuena");
  // Same frame: the new theme is at 0.8 at once.
  EXPECT_FLOAT_EQ(Voice("BrujaBuena")->volume, 0.8f);
  engine.Step(kFrame);
  // The fade starts from 1 and loses 0.2 in each frame of 0.1 s. The first frame gives 0.8 and the
  // third 1 - 3 × 0.2 = 0.4, while the new theme holds its 0.8 throughout.
  EXPECT_NEAR(Voice("MainTheme")->volume, 0.8f, 1e-4);
  EXPECT_FLOAT_EQ(Voice("BrujaBuena")->volume, 0.8f);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_NEAR(Voice("MainTheme")->volume, 0.4f, 1e-4);

  // 0.3 s into the fade, a second change: the fading theme jumps back to 1 and fades again.
  mm->CambiaA("Puzzles");
  EXPECT_FLOAT_EQ(mm->musicVolume, 1.f);
  engine.Step(kFrame);
  EXPECT_NEAR(Voice("MainTheme")->volume, 0.8f, 1e-4);
  // One shared fade value drives every outgoing theme, so the theme that had just come in now
  // fades in step with the older one.
  EXPECT_NEAR(Voice("BrujaBuena")->volume, 0.8f, 1e-4);
  // Four frames after the second change the level is 1 - 4 × 0.2 = 0.2, so the old theme can still
  // be heard. The fifth frame brings it to 0, which stops both old themes and ends the fade.
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_TRUE(Voice("MainTheme")) << "0.4 s after the second change it still fades";
  engine.Step(kFrame);
  EXPECT_FALSE(Voice("MainTheme"));
  EXPECT_FALSE(Voice("BrujaBuena"));
  EXPECT_FALSE(mm->fadeMusic);
  EXPECT_EQ(Theme(), "Puzzles");
}

// A voice prompt over the theme, through the game's managers and the real mixer: the theme is
// heard at least 10 dB down while the words sound and back at its level 0.3 s after they end.
TEST_F(MusicManagerTest, ThemeStepsBackWhileAVoiceSpeaks) {
  Start();
  Load("Menu");
  Run(1.f);
  ASSERT_EQ(Theme(), "MainTheme");
  DataManager::Voz(true);
  auto& o = engine.activeScene().CreateObject("VoiceManager");
  o.AddComponent<platform::AudioSource>();
  auto& vm = o.AddComponent<VoiceManager>();
  // Every ready clip gets the same tone, so whichever one PlayReady picks, the voice is called
  // "preparado" and lasts one second.
  for (auto& clip : vm._readyClip) clip = Tone("preparado", 1.0);
  engine.Step(kFrame);
  // heard is the level after the mixer has lowered the theme for speech, so it is compared with
  // its own value from before the words.
  const float level = Voice("MainTheme")->heard;
  EXPECT_FLOAT_EQ(level, 0.8f);

  vm.PlayReady();
  constexpr float kStep = 0.05f;
  double spoken = 0;
  // The step comes before the check, so the loop ends on the first frame without the voice. Its
  // length is therefore known only to within a step or so, hence the tolerance of two steps.
  for (engine.Step(kStep); Voice("preparado"); engine.Step(kStep)) {
    spoken += kStep;
    // A drop of 10 dB is a factor of about 0.316, so a theme at 0.8 may be heard at about 0.25 at
    // most.
    EXPECT_LE(20 * std::log10(Voice("MainTheme")->heard / level), -10.0) << spoken << " s into the words";
  }
  EXPECT_NEAR(spoken, 1.0, 2 * kStep);
  // Six steps of 0.05 s make up the 0.3 s allowed for the theme to return.
  for (int i = 0; i < 6; ++i) engine.Step(kStep);
  EXPECT_FLOAT_EQ(Voice("MainTheme")->heard, level);
  VoiceManager::ResetForTests();
}

TEST_F(MusicManagerTest, SoundSwitchFadesOutSavesAndIgnoresEverythingUntilOn) {
  Start();
  Load("Gameplay");
  Run(1.f);
  mm->SetSilencio(true);
  EXPECT_TRUE(mm->GetSilencio());
  // The two flags run in opposite directions: silence on is saved as sound off.
  EXPECT_FALSE(DataManager::GetSonido());
  Run(1.f);
  EXPECT_EQ(Theme(), "");

  // Clears the record of the theme's own start, so Played lists only what is started during the
  // silence.
  null->ClearEvents();
  mm->CambiaA("Puzzles");
  mm->DisparaSonido("Boton");
  mm->SetPasos(true);
  mm->ActivarSonidoVuelo(true);
  mm->PlayLogo();
  Load("Edicion");
  Run(1.f);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(mm->nivelAnterior, "Gameplay") << "not updated while sound is off";

  mm->SetSilencio(false);
  EXPECT_TRUE(DataManager::GetSonido());
  Run(1.f);
  // "Edicion" was loaded during the silence and would normally bring "AmbienteBosque"; switching
  // sound on starts the main theme instead.
  EXPECT_EQ(Theme(), "MainTheme") << "whatever the scene";
}

TEST_F(MusicManagerTest, SoundOffAtStartUpLeavesEveryScene) {
  Start(false);
  EXPECT_TRUE(mm->GetSilencio());
  for (const char* s : {"Menu", "Gameplay", "creditos"}) Load(s);
  Run(1.f);
  EXPECT_TRUE(Played().empty());
  // "Ninguno" is the value from before any scene was recorded; with sound off, none of the three
  // loads replaces it.
  EXPECT_EQ(mm->nivelAnterior, "Ninguno");
}

TEST_F(MusicManagerTest, ErrorPlaysExactlyOneVariantAndOtherEffectsEveryMatch) {
  Start();
  // This list entry named "Error" must stay unheard as long as both variants are set.
  mm->EfectosSonido.push_back({"Error", Tone("ErrorDeLista", 0.2)});
  mm->EfectosSonido.push_back({"Acierto", Tone("AciertoBis", 0.2)});
  for (int i = 0; i < 100; ++i) mm->DisparaSonido("Error");
  // A sum of exactly 100 means one variant per call. The choice between them varies, so the bounds
  // of 20 below only demand a fair share of each.
  EXPECT_EQ(Plays("Error1") + Plays("Error2"), 100);
  EXPECT_GT(Plays("Error1"), 20);
  EXPECT_GT(Plays("Error2"), 20);
  EXPECT_EQ(Plays("ErrorDeLista"), 0);

  null->ClearEvents();
  mm->DisparaSonido("Acierto");
  EXPECT_EQ(Played(), (std::vector<std::string>{"Acierto", "AciertoBis"})) << "all matches, in list order";
  for (const auto& e : null->EventsOf(AudioEvent::Kind::Play)) EXPECT_TRUE(e.oneShot);

  // With one variant missing, "Error" is an ordinary list name.
  mm->Error2 = nullptr;
  null->ClearEvents();
  mm->DisparaSonido("Error");
  EXPECT_EQ(Played(), (std::vector<std::string>{"ErrorDeLista"}));
}

TEST_F(MusicManagerTest, PauseHoldsThemeStepsAndFlightAndSkipsEffects) {
  Start();
  Load("Gameplay");
  mm->SetPasos(true);
  mm->ActivarSonidoVuelo(true);
  Run(1.f);
  ASSERT_TRUE(Voice("pasos"));
  ASSERT_TRUE(Voice("vuelo"));

  mm->Pausa(true);
  // Pausa only informs the manager; the test sets the time scale itself, as a paused game would
  // have it.
  platform::Time::SetTimeScale(0.f);
  engine.Step(kFrame);
  mm->DisparaSonido("Boton");
  EXPECT_EQ(Plays("Boton"), 0);
  EXPECT_FALSE(Voice("pasos"));
  EXPECT_FALSE(Voice("vuelo")) << "the flight loop stops while paused";
  // The theme's voice survives the pause and is merely held, unlike the loops for steps and
  // flight, whose voices are gone.
  ASSERT_TRUE(Voice("BrujaBuena"));
  EXPECT_TRUE(Voice("BrujaBuena")->paused);

  platform::Time::SetTimeScale(1.f);
  mm->Pausa(false);
  engine.Step(kFrame);
  EXPECT_FALSE(Voice("BrujaBuena")->paused);
  EXPECT_EQ(Plays("BrujaBuena"), 1) << "resumed, not restarted";
  EXPECT_TRUE(Voice("pasos"));
  EXPECT_TRUE(Voice("vuelo")) << "resuming sets the flight sound up again";
  mm->DisparaSonido("Boton");
  // The effect asked for during the pause was dropped, not queued, so only this second request
  // counts.
  EXPECT_EQ(Plays("Boton"), 1);
}

TEST_F(MusicManagerTest, FlightPitchRisesToTwoInASecondAndFallsInHalf) {
  Start();
  mm->ActivarSonidoVuelo(true);
  engine.Step(kFrame);
  ASSERT_TRUE(Voice("vuelo"));
  // The pitch climbs by 1 per second from 1, so a frame of 0.1 s gives 1.1 and ten frames give 2.
  EXPECT_NEAR(Voice("vuelo")->pitch, 1.1f, 1e-4);
  for (int i = 0; i < 9; ++i) engine.Step(kFrame);
  EXPECT_NEAR(Voice("vuelo")->pitch, 2.f, 1e-4);
  Run(1.f);
  EXPECT_NEAR(Voice("vuelo")->pitch, 2.f, 1e-4) << "capped at the top";

  mm->ActivarSonidoVuelo(false);
  for (int i = 0; i < 4; ++i) engine.Step(kFrame);
  ASSERT_TRUE(Voice("vuelo"));
  // It falls twice as fast as it rises: four frames take off 4 × 0.2, leaving 1.2, and the fifth
  // reaches 1, where the loop stops.
  EXPECT_NEAR(Voice("vuelo")->pitch, 1.2f, 1e-4);
  engine.Step(kFrame);
  EXPECT_FALSE(Voice("vuelo")) << "silent at pitch 1.01 and below";
  EXPECT_NEAR(mm->pitchVuelo, 1.f, 1e-6);
}

TEST_F(MusicManagerTest, FootstepsStartOnceAndStop) {
  Start();
  mm->SetPasos(true);
  mm->SetPasos(true);
  engine.Step(kFrame);
  // The second SetPasos(true) finds the loop already on and must not start it again.
  EXPECT_EQ(Plays("pasos"), 1);
  mm->SetPasos(false);
  EXPECT_FALSE(Voice("pasos"));
}

TEST_F(MusicManagerTest, UnknownThemeOrEffectIsSilentWithOneWarningNamingIt) {
  Start();
  mm->CambiaA("MainTheme");
  Run(1.f);
  platform::LogCapture log;
  mm->CambiaA("NoExiste");
  mm->CambiaA("NoExiste");
  mm->DisparaSonido("Trompeta");
  mm->DisparaSonido("Trompeta");
  Run(1.f);
  EXPECT_EQ(Theme(), "") << "a theme that matches nothing fades every theme out";
  // Each unknown name was asked for twice, so a count of 1 shows that the warning is not repeated.
  EXPECT_EQ(log.Count("NoExiste"), 1);
  EXPECT_EQ(log.Count("Trompeta"), 1);
  mm->CambiaA("Ninguna");
  EXPECT_EQ(log.Count("Ninguna"), 0) << "\"Ninguna\" is silence by design";
}

TEST_F(MusicManagerTest, ThemeWithoutRecordingIsSilentAndTheRestGoesOn) {
  Start();
  // Only the clip is taken away; the theme stays in the list under its name, so choosing it is
  // valid but gives silence.
  mm->Temas[0].Sonido->SetClip(nullptr);
  mm->CambiaA(mm->Temas[0].Nombre);
  Run(1.f);
  EXPECT_EQ(Theme(), "");
  mm->CambiaA("Puzzles");
  Run(1.f);
  EXPECT_EQ(Theme(), "Puzzles");
}

TEST_F(MusicManagerTest, OnlyOneSurvivesASecondStartUp) {
  Start();
  mm->CambiaA("MainTheme");
  MusicManager* first = mm;
  // Build makes another manager here, and the extra one must give way without disturbing the
  // theme. A single recorded start shows that the music ran on.
  Load("company");
  Run(1.f);
  EXPECT_EQ(MusicManager::Instance(), first);
  EXPECT_EQ(Theme(), "MainTheme");
  EXPECT_EQ(Plays("MainTheme"), 1);
}

// Without a sound device the game still runs: the manager follows the scenes and keeps track
// of the theme each one wants (so nothing is lost when sound is back), and nothing fails.
TEST(MusicManagerNoDevice, RunsSilentWithoutAnAudioSystem) {
  platform::Preferences::OpenAt(":memory:");
  {
    platform::LogCapture log;
    platform::Engine engine;
    MusicManager* mm = nullptr;
    auto tono = [](const std::string& name, double seconds) {
      // The samples are interleaved in stereo, so the count is seconds × sample rate × 2.
      std::vector<std::int16_t> stereo(static_cast<std::size_t>(seconds * platform::AudioClip::kSampleRate) * 2, 1000);
      return platform::AudioClip::FromSamples(name, std::move(stereo));
    };
    engine.RegisterScene("company", [&](platform::Scene& s) {
      auto& o = s.CreateObject("MusicManager");
      mm = &o.AddComponent<MusicManager>();
      // This order is relied on at the end, where index 0 is the title theme and index 1 the
      // level's theme.
      for (const char* tema : {"MainTheme", "BrujaBuena"}) {
        auto& src = s.CreateObject(tema, &o).AddComponent<platform::AudioSource>();
        src.SetClip(tono(tema, 2));
        src.SetLoop(true);
        mm->Temas.push_back({tema, &src, false});
      }
      auto& efectos = s.CreateObject("Efectos", &o).AddComponent<platform::AudioSource>();
      mm->FuenteEfectos = &efectos;
      mm->FuenteVuelo = &efectos;
      mm->FuentePasos = &efectos;
      mm->EfectosSonido.push_back({"Boton", tono("Boton", 0.2)});
    });
    engine.RegisterScene("Gameplay", [](platform::Scene&) {});
    // Guards the premise: the test builds its own engine instead of using SoundFixture, so that no
    // audio system exists.
    ASSERT_EQ(platform::AudioSystem::Find(), nullptr);
    DataManager::SetSonido(true);
    engine.LoadSceneNow("company");
    engine.Step(0.1f);
    mm->CambiaA("MainTheme");
    engine.LoadScene("Gameplay");
    // Ten steps of 0.1 s outlast the half-second fade, so the change of theme has had time to
    // finish.
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    mm->DisparaSonido("Boton");
    mm->ActivarSonidoVuelo(true);
    mm->SetPasos(true);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    ASSERT_EQ(mm->Temas.size(), 2u);
    // Sonando records which theme is wanted, apart from whether its source can play. Here the
    // level's theme is marked although isPlaying is false for both.
    EXPECT_FALSE(mm->Temas[0].Sonando) << "the level's theme replaced the title theme";
    EXPECT_TRUE(mm->Temas[1].Sonando);
    for (const auto& t : mm->Temas) EXPECT_FALSE(t.Sonido->isPlaying()) << t.Nombre << " claims to play";
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "")) << "no device is not an error";
  }
  // Closed after the inner block, so the engine and its scene are destroyed while the preferences
  // are still open.
  platform::Preferences::Close();
}

}  // namespace
