// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/VoiceManager.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/DefinicionesJuego.h"
#include "core/Formas.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "tests/language/SoundFixture.h"

using namespace kelvora;
using kelvora::platform::AudioEvent;

namespace {

// The numbers passed to the prompts. They have to agree with the definition tables: 3 must lead to
// the clip forma-elipse and 0 to color-rojo.
constexpr int kElipse = 3, kCirculo = 2;
constexpr int kRojo = 0, kAzul = 1, kVerde = 3;

// A speaking scene over the game's own definition tables; the words it says are tones written
// as the clips the tables name, each of its own length so the timing of a phrase shows.
class VoiceManagerTest : public kelvora::testing::SoundFixture {
protected:
  void SetUp() override {
    SoundFixture::SetUp();
    VoiceManager::ResetForTests();
    DataManager::IdiomaDelSistema.Connect([] { return std::string("es"); });
    formas = DefinicionesJuego::Formas();
    colores = DefinicionesJuego::Colores();
    numeros = DefinicionesJuego::Numeros();
    for (const char* idioma : {"en", "es", "ca"}) {
      const std::string v = std::string("voz/") + idioma + "/";
      for (const char* w : {"forma-elipse", "forma-circulo", "numero-3"}) WriteClip(v + w, 0.45);
      for (const char* w : {"color-rojo", "color-rojo-f", "color-azul", "color-azul-f", "color-verde"})
        WriteClip(v + w, 0.25);
    }
    engine.RegisterScene("Habla", [this](platform::Scene& s) { vm = &Create(s, "VoiceManager"); });
  }
  void TearDown() override {
    VoiceManager::ResetForTests();
    DataManager::IdiomaDelSistema.Disconnect();
    SoundFixture::TearDown();
  }

  // The clips carry the language index in their names, so hearing "titulo-2" proves that the set
  // for index 2 was used.
  VoiceManager& Create(platform::Scene& s, const std::string& name) {
    auto& o = s.CreateObject(name);
    o.AddComponent<platform::AudioSource>();
    auto& v = o.AddComponent<VoiceManager>();
    for (int i = 0; i < kIdiomasVoz; ++i) {
      const std::string n = std::to_string(i);
      v._titleClip[static_cast<std::size_t>(i)] = Tone("titulo-" + n, 0.5);
      v._letsGoClip[static_cast<std::size_t>(i)] = Tone("vamos-" + n, 0.5);
      v._readyClip[static_cast<std::size_t>(i)] = Tone("preparado-" + n, 0.5);
      auto praises = std::make_shared<RandomClip>();
      for (int k = 0; k < 3; ++k) praises->_audioClips.push_back(Tone("elogio-" + n + "-" + std::to_string(k), 0.4));
      v._complimentClips[static_cast<std::size_t>(i)] = praises;
    }
    return v;
  }

  // The scene is started with the saved voice settings.
  void Speak(const std::string& idioma, bool on = true) {
    // Saved before the scene loads, because the voice manager takes up these settings when it
    // starts.
    DataManager::IdiomaVoz(idioma);
    DataManager::Voz(on);
    engine.LoadSceneNow("Habla");
    // This frame starts the component; until then it counts as switched off, as
    // NothingIsSpokenBeforeAnInstanceHasStarted shows.
    engine.Step(kFrame);
    TablesTo(*vm);
  }

  // A game manager holding the tables, handed straight to the voice manager.
  void TablesTo(VoiceManager& v) {
    auto& o = engine.activeScene().CreateObject("Tablas");
    o.SetActive(false);  // keeps the game manager's own start-up (level files, menu) out of the way
    KelvoraManagerDef tablas;
    tablas.DefinicionFormas = formas;
    tablas.DefinicionColores = colores;
    tablas.DefinicionNumeros = numeros;
    auto* k = &o.AddComponent<KelvoraManager>(std::move(tablas));
    v._gm = k;
  }

  /// Play frames and clips of one-shots from `from` on.
  struct Heard {
    std::string clip;
    long long frame;
  };
  // `from` is a number of Play events taken earlier. The backend records for the whole test, so a
  // loop needs it to leave out the phrases of its previous rounds.
  std::vector<Heard> HeardSince(std::size_t from = 0) const {
    std::vector<Heard> out;
    auto plays = null->EventsOf(AudioEvent::Kind::Play);
    for (std::size_t i = from; i < plays.size(); ++i) out.push_back({plays[i].clip, plays[i].frame});
    return out;
  }

  std::vector<ShapeDefinition> formas, numeros;
  std::vector<ColorDefinition> colores;
  VoiceManager* vm = nullptr;
};

TEST_F(VoiceManagerTest, ShapeAndColourFollowEachLanguagesOrderAndGender) {
  struct Case {
    const char* idioma;
    int forma, color;
    std::vector<std::string> dicho;
  };
  // Spanish and Catalan say the shape first, and a feminine one such as the ellipse picks the "-f"
  // colour clip. English says the colour first and has one form.
  const Case cases[] = {
      {"es", kElipse, kRojo, {"voz/es/forma-elipse", "voz/es/color-rojo-f"}},
      {"es", kElipse, kVerde, {"voz/es/forma-elipse", "voz/es/color-verde"}},  // no feminine form
      {"es", kCirculo, kRojo, {"voz/es/forma-circulo", "voz/es/color-rojo"}},
      {"en", kElipse, kRojo, {"voz/en/color-rojo", "voz/en/forma-elipse"}},
      {"ca", kElipse, kAzul, {"voz/ca/forma-elipse", "voz/ca/color-azul-f"}},
      {"ca", kCirculo, kAzul, {"voz/ca/forma-circulo", "voz/ca/color-azul"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.idioma) + " " + std::to_string(c.forma) + "/" + std::to_string(c.color));
    Speak(c.idioma);
    const std::size_t from = null->EventsOf(AudioEvent::Kind::Play).size();
    vm->NameShapeAndColor(c.forma, c.color);
    // No frame has run since the call, so the first word has to start within the call itself.
    const long long start = platform::Time::FrameCount();
    Run(1.f);
    auto heard = HeardSince(from);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].clip, c.dicho[0]);
    EXPECT_EQ(heard[1].clip, c.dicho[1]);
    EXPECT_EQ(heard[0].frame, start);
    // The second word starts in the first frame at or after the end of the first one.
    const double firstLength = c.dicho[0].find("forma") != std::string::npos ? 0.45 : 0.25;
    // With frames of 0.1 s, a shape of 0.45 s gives 4.5, so the next word starts 5 frames later; a
    // colour of 0.25 s gives 3. The 1e-6 keeps a rounding error just above a whole number from
    // adding a frame.
    EXPECT_EQ(heard[1].frame - start, static_cast<long long>(std::ceil(firstLength / kFrame - 1e-6)));
  }
}

TEST_F(VoiceManagerTest, WantedShapeAndColourComeFromTheGameManagerAndPhrasesOverlap) {
  Speak("es");
  vm->_gm->SetObjetivo(kElipse, kRojo);
  vm->NameShapeAndColor();
  engine.Step(kFrame);
  vm->NameShapeAndColor(kCirculo, kAzul);
  Run(1.f);
  std::vector<std::string> clips;
  for (const auto& h : HeardSince()) clips.push_back(h.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"voz/es/forma-elipse", "voz/es/forma-circulo", "voz/es/color-rojo-f",
                                             "voz/es/color-azul"}))
      << "the second phrase does not stop the first";
}

TEST_F(VoiceManagerTest, OneWordPromptsSpeakTheCurrentLanguage) {
  Speak("ca");
  EXPECT_EQ(VoiceManager::VoiceIndex(), 2);
  vm->PlayTitle();
  vm->PlayLetsGo();
  vm->PlayReady();
  vm->NameShape(kElipse);
  vm->NameColor(kVerde);
  vm->NameNumber(3);
  // One-shots can overlap, so six prompts in the same frame all sound, in call order.
  for (const auto& e : null->EventsOf(AudioEvent::Kind::Play)) EXPECT_TRUE(e.oneShot);
  std::vector<std::string> clips;
  for (const auto& h : HeardSince()) clips.push_back(h.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"titulo-2", "vamos-2", "preparado-2", "voz/ca/forma-elipse",
                                             "voz/ca/color-verde", "voz/ca/numero-3"}));
}

TEST_F(VoiceManagerTest, ComplimentsNeverRepeatTwiceInARow) {
  Speak("en");
  std::set<std::string> distinct;
  std::string last;
  for (int i = 0; i < 60; ++i) {
    vm->GiveCompliment();
    const std::string now = HeardSince().back().clip;
    EXPECT_NE(now, last);
    // rfind from position 0 tests for a prefix; index 0 is the English set.
    EXPECT_EQ(now.rfind("elogio-0-", 0), 0u);
    distinct.insert(now);
    last = now;
  }
  EXPECT_EQ(distinct.size(), 3u);
}

// With a single clip the rule against repeats gives way, and an empty set answers null.
TEST(RandomClipTest, SmallSetsStillAnswer) {
  RandomClip empty;
  EXPECT_EQ(empty.Clip(), nullptr);
  RandomClip one;
  one._audioClips.push_back(platform::AudioClip::FromSamples("solo", std::vector<std::int16_t>(20, 1)));
  EXPECT_EQ(one.Clip()->name(), "solo");
  EXPECT_EQ(one.Clip()->name(), "solo");
}

TEST_F(VoiceManagerTest, VoiceOffSilencesEveryPrompt) {
  Speak("es", false);
  EXPECT_FALSE(VoiceManager::VoiceEnabled());
  vm->PlayTitle();
  vm->PlayLetsGo();
  vm->PlayReady();
  vm->GiveCompliment();
  vm->NameShape(kElipse);
  vm->NameColor(kRojo);
  vm->NameNumber(3);
  vm->NameShapeAndColor(kElipse, kRojo);
  // Gives the second word of the phrase time to show up if it were still pending.
  Run(1.f);
  EXPECT_TRUE(HeardSince().empty());

  VoiceManager::VoiceEnabled(true);
  EXPECT_TRUE(DataManager::Voz()) << "saved as \"Voz\"";
  vm->PlayTitle();
  EXPECT_EQ(HeardSince().size(), 1u);
}

// The saved setting is on, but no frame has been stepped, so the component exists without having
// started.
TEST_F(VoiceManagerTest, NothingIsSpokenBeforeAnInstanceHasStarted) {
  DataManager::Voz(true);
  engine.LoadSceneNow("Habla");
  EXPECT_FALSE(VoiceManager::VoiceEnabled());
  vm->PlayTitle();
  EXPECT_TRUE(HeardSince().empty());
}

TEST_F(VoiceManagerTest, OnlyVoiceLanguagesAreTakenAndSaved) {
  Speak("es");
  EXPECT_EQ(VoiceManager::VoiceLanguage(), "es");
  VoiceManager::VoiceLanguage("ca");
  EXPECT_EQ(VoiceManager::VoiceLanguage(), "ca");
  EXPECT_EQ(VoiceManager::VoiceIndex(), 2);
  EXPECT_EQ(DataManager::IdiomaVoz(), "ca");
  // An unsupported language, an empty one and a code in the wrong case must all leave the
  // language, the index and the saved value at "ca".
  for (const char* other : {"fr", "", "ES"}) {
    VoiceManager::VoiceLanguage(other);
    EXPECT_EQ(VoiceManager::VoiceLanguage(), "ca");
    EXPECT_EQ(VoiceManager::VoiceIndex(), 2);
    EXPECT_EQ(DataManager::IdiomaVoz(), "ca");
  }
}

TEST_F(VoiceManagerTest, TheMostRecentlyCreatedInstanceIsCurrent) {
  Speak("en");
  EXPECT_EQ(VoiceManager::Instance(), vm);
  VoiceManager& second = Create(engine.activeScene(), "OtraVoz");
  EXPECT_EQ(VoiceManager::Instance(), &second);
  platform::Object::Destroy(&second.gameObject());
  // The destruction takes effect during the step. The first instance is still alive, yet it does
  // not become current again.
  engine.Step(kFrame);
  EXPECT_EQ(VoiceManager::Instance(), nullptr) << "gone with its object, never dangling";
}

TEST_F(VoiceManagerTest, MissingWordOrIndexIsSilentWithOneWarning) {
  Speak("en");
  // Captured only after Speak, so that nothing logged while the scene loads enters the count.
  platform::LogCapture log;
  vm->NameShape(static_cast<int>(Formas::Pentagono));  // no clip written for it
  vm->NameShape(static_cast<int>(Formas::Pentagono));
  vm->NameColor(42);
  Run(0.5f);
  EXPECT_TRUE(HeardSince().empty());
  EXPECT_EQ(log.Count("voz/en/forma-pentagono"), 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "colour 42"));
}

}  // namespace
