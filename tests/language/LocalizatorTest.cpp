// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Localizator.h"

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/LogoPebblo.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "tests/language/StringsFixture.h"

namespace kelvora {
namespace {

using platform::Font;
using platform::Object;
using platform::Scene;
using platform::Text;
using platform::TextMesh;

// Drives Localizator components inside a running engine scene and checks the text and font they
// show after language switches. The fixture connects KelvoraManager's static hooks to
// LocalizationManager, then loads a scene in which Build makes one TextMesh, one plain Text and
// one rich Text. Tests call Switch, which changes the language and steps one frame, or call
// Localizar directly to hand over a key. A variant without the game manager shows that the texts
// then stay untouched, and a last test covers the logo picture.
constexpr const char* kStrings =
    R"(<Cadena es="Jugar" en="Play" jp="あそぶ" ko="시작" ru="Играть"/>)"
    R"(<Cadena es="Sonido" en="Sound" jp="おと" ko="소리"/>)"
    R"(<Cadena es="Vacío" en=""/>)";

// A scene with the game manager (fonts of its own for "jp" and "ko" only) and three texts.
class LocalizatorTest : public testing::StringsFixture {
protected:
  void SetUp() override {
    StringsFixture::SetUp();
    WriteStrings(kStrings);
    platform::Resources::AddRoot(KELVORA_SOURCE_DIR);  // level files and pictures
    platform::Resources::AddRoot(std::filesystem::path(KELVORA_SOURCE_DIR) / "assets");
    platform::Preferences::OpenAt(":memory:");
    // The hooks are connected before the scene loads, because Build creates the KelvoraManager
    // during that load.
    DataManager::IdiomaDelSistema.Connect([] { return std::string("es"); });
    KelvoraManager::CargarCadenas.Connect([](const std::string& path) { LocalizationManager::Load(path); });
    KelvoraManager::IdiomaLocalizacion.Connect([] { return LocalizationManager::Language(); });
    KelvoraManager::CambiarIdiomaLocalizacion.Connect([](const std::string& c) { LocalizationManager::SetLanguage(c); });
    engine.RegisterScene("Prueba", [this](Scene& scene) { Build(scene); });
    engine.LoadSceneNow("Prueba");
    engine.Step(0.02f);
  }
  // The hooks are static and outlive the fixture, so they are disconnected here to keep one test's
  // wiring out of the next.
  void TearDown() override {
    KelvoraManager::CargarCadenas.Disconnect();
    KelvoraManager::IdiomaLocalizacion.Disconnect();
    KelvoraManager::CambiarIdiomaLocalizacion.Disconnect();
    DataManager::IdiomaDelSistema.Disconnect();
    StringsFixture::TearDown();
  }

  void Build(Scene& scene) {
    if (withGameManager) {
      KelvoraManagerDef def;
      def.FuentesIdioma = {{"jp", "Noto Sans CJK JP:weight=bold:lang=ja"}, {"ko", "Noto Sans CJK KR:weight=bold:lang=ko"}};
      scene.CreateObject("GameManager").AddComponent<KelvoraManager>(std::move(def));
    }
    Object& meshObject = scene.CreateObject("Titulo");
    mesh = &meshObject.AddComponent<TextMesh>();
    // Text and font are set before the Localizator is added. They are the key and the font that a
    // return to Spanish has to bring back.
    mesh->SetText("Jugar");
    mesh->SetFont(Font::Family("Comfortaa"));
    meshLoc = &meshObject.AddComponent<Localizator>();

    Object& plainObject = scene.CreateObject("Etiqueta");
    plain = &plainObject.AddComponent<Text>();
    // This setting is what separates the two Text objects: in Japanese this one shows "おと", while
    // the rich one falls back to the English "Play".
    plain->SetRichText(false);
    plain->SetText("Sonido");
    plain->SetFont(Font::Family("DejaVu Sans"));
    plainLoc = &plainObject.AddComponent<Localizator>();

    Object& richObject = scene.CreateObject("Boton");
    rich = &richObject.AddComponent<Text>();
    rich->SetText("Jugar");
    rich->SetFont(Font::Family("Comfortaa"));
    richLoc = &richObject.AddComponent<Localizator>();
  }

  void Switch(const char* code) {
    LocalizationManager::SetLanguage(code);
    engine.Step(0.02f);
  }

  bool withGameManager = true;
  platform::Engine engine;
  TextMesh* mesh = nullptr;
  Text* plain = nullptr;
  Text* rich = nullptr;
  Localizator* meshLoc = nullptr;
  Localizator* plainLoc = nullptr;
  Localizator* richLoc = nullptr;
};

TEST_F(LocalizatorTest, TextsFollowTheLanguageAndRichTextsUseEnglishForOtherScripts) {
  EXPECT_EQ(mesh->text(), "Jugar");
  Switch("jp");
  EXPECT_EQ(mesh->text(), "あそぶ");
  EXPECT_EQ(mesh->font().family, "Noto Sans CJK JP");
  // The game's code is "jp", but the font carries "ja", taken from the ":lang=ja" part of its
  // entry in FuentesIdioma.
  EXPECT_EQ(mesh->font().language, "ja");
  EXPECT_EQ(plain->text(), "おと");
  EXPECT_EQ(rich->text(), "Play");
  EXPECT_EQ(rich->font().family, "Comfortaa");  // a rich text keeps its font
  Switch("en");
  EXPECT_EQ(rich->text(), "Play");
  EXPECT_EQ(mesh->text(), "Play");
}

TEST_F(LocalizatorTest, BackToSpanishRestoresTheInitialFonts) {
  Switch("ko");
  EXPECT_EQ(mesh->font().family, "Noto Sans CJK KR");
  EXPECT_EQ(plain->font().family, "Noto Sans CJK KR");
  Switch("es");
  EXPECT_EQ(mesh->text(), "Jugar");
  EXPECT_EQ(mesh->font().family, "Comfortaa");
  EXPECT_EQ(plain->text(), "Sonido");
  EXPECT_EQ(plain->font().family, "DejaVu Sans");
}

TEST_F(LocalizatorTest, ADisabledTextCatchesUpWhenEnabledAgain) {
  meshLoc->SetEnabled(false);
  Switch("ru");
  EXPECT_EQ(mesh->text(), "Jugar");
  meshLoc->SetEnabled(true);
  // The translation is there without stepping a frame, so enabling the component applies the
  // missed language at once.
  EXPECT_EQ(mesh->text(), "Играть");
  Switch("en");
  EXPECT_EQ(mesh->text(), "Play");  // subscribed again, once
}

TEST_F(LocalizatorTest, RetranslatesFromTheHeldKeyNotFromTheScreen) {
  Switch("en");
  ASSERT_EQ(mesh->text(), "Play");
  // An empty argument means the key already held. "Play" is not a key, so had the screen text been
  // taken as one, the switch to "es" below could not bring "Jugar" back.
  meshLoc->Localizar("");
  EXPECT_EQ(mesh->text(), "Play");
  Switch("es");
  EXPECT_EQ(mesh->text(), "Jugar");
  // A non-empty argument replaces the held key for good, so the later switch to "ko" translates
  // "Sonido" and not "Jugar".
  meshLoc->Localizar("Sonido");  // code hands over a key of its own
  EXPECT_EQ(mesh->text(), "Sonido");
  Switch("ko");
  EXPECT_EQ(mesh->text(), "소리");
  EXPECT_EQ(meshLoc->_textoInicial, "Sonido");
}

TEST_F(LocalizatorTest, EmptyTranslationKeepsTheTextMeshValidAndMissingKeysStaySpanish) {
  Switch("en");
  meshLoc->Localizar("Vacío");
  // The entry exists with an empty English text, so it does not fall back to "Vacío"; the mesh
  // gets a single space instead of an empty string.
  EXPECT_EQ(mesh->text(), " ");
  meshLoc->Localizar("No está en el archivo");
  EXPECT_EQ(mesh->text(), "No está en el archivo");
}

TEST_F(LocalizatorTest, DestroyedTextsStopListening) {
  Object::Destroy(&mesh->gameObject());
  // A frame is stepped so that the destruction is carried out before the language changes. The
  // mesh pointer must not be used after this, which is why only the plain text is checked.
  engine.Step(0.02f);
  Switch("jp");  // must not reach the destroyed component
  EXPECT_EQ(plain->text(), "おと");
}

class LocalizatorWithoutGameManager : public LocalizatorTest {
protected:
  void SetUp() override {
    // Has to be set before the base SetUp, since that loads the scene and Build reads the flag
    // then.
    withGameManager = false;
    LocalizatorTest::SetUp();
  }
};

TEST_F(LocalizatorWithoutGameManager, LeavesTheTextsAsTheSceneSetThem) {
  Switch("en");
  EXPECT_EQ(mesh->text(), "Jugar");
  EXPECT_EQ(rich->text(), "Jugar");
  meshLoc->Localizar("Sonido");
  EXPECT_EQ(mesh->text(), "Jugar");
}

TEST_F(LocalizatorTest, LogoShowsTheWordmarkOfTheSavedLanguagesScript) {
  // "jp" shares the wordmark of "es" here, although rich texts treat it as a script of their own
  // and use English for it.
  const std::pair<const char*, const char*> cases[] = {
      {"es", "logo/kelvora-normal"}, {"jp", "logo/kelvora-normal"},
      {"ru", "logo/kelvora-ruso"},   {"cs", "logo/kelvora-chino-simplificado"},
      {"ct", "logo/kelvora-chino-tradicional"}, {"ko", "logo/kelvora-coreano"},
  };
  Object& object = engine.activeScene().CreateObject("Pebblo_texto");
  auto& renderer = object.AddComponent<platform::SpriteRenderer>();
  DataManager::SetIdioma("ko");
  auto& logo = object.AddComponent<LogoPebblo>();  // picks on creation
  EXPECT_EQ(logo._idioma, "ko");
  for (const auto& [code, picture] : cases) {
    DataManager::SetIdioma(code);
    logo.CambiarLogo();
    ASSERT_NE(renderer.picture(), nullptr) << code;
    EXPECT_EQ(renderer.picture()->name(), picture) << code;
  }
}

}  // namespace
}  // namespace kelvora
