// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's button components through the real scene: language flags linked to their voice,
// privacy, account and more-games links, the version label, the age-entry button, and touches a
// child makes at awkward moments.
#include "tests/menus/MenuFixture.h"

#include "app/GateBot.h"
#include "core/PatronesColor.h"
#include "language/VoiceManager.h"
#include "menus/AppVersionUI.h"
#include "menus/BotonEleccionNivel.h"
#include "menus/BotonIdioma.h"
#include "menus/ReceptorEntradas.h"
#include "platform/render/Picture.h"
#include "platform/render/SpriteRenderer.h"
#include "online/ParentalControlManager.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"

namespace kelvora::testing {
namespace {

BotonIdioma* Idioma(MenuTest& t, const std::string& objeto) {
  platform::Object* o = t.Objeto(objeto);
  return o ? o->GetComponent<BotonIdioma>() : nullptr;
}

TEST_F(MenuTest, AFlagChangesTheLanguageAndTakesItsVoiceAlongOnlyWhileVoiceIsOn) {
  Abrir();
  VoiceManager::VoiceEnabled(true);
  menu->CambiarIdiomaVoz("es");
  ASSERT_EQ(VoiceManager::VoiceLanguage(), "es");
  BotonIdioma* en = Idioma(*this, "Bandera_en");
  BotonIdioma* de = Idioma(*this, "Bandera_de");
  ASSERT_TRUE(en && de);
  en->Pulsar();
  EXPECT_EQ(DataManager::GetIdioma(), "en");
  EXPECT_EQ(VoiceManager::VoiceLanguage(), "en");
  // The chosen flag stands out, the one chosen before goes back to its size.
  de->Pulsar();
  EXPECT_EQ(DataManager::GetIdioma(), "de");
  EXPECT_GT(de->transform().localScale().x, en->transform().localScale().x * 1.3f);
  // German has no voice: the voice stays English; the language button wears the German flag.
  EXPECT_EQ(VoiceManager::VoiceLanguage(), "en");
  EXPECT_EQ(menu->def().languageButton->picture()->name(), "menu/bandera-de");
  // With voice off, choosing Spanish leaves it off.
  menu->CambiarIdiomaVoz("");
  EXPECT_FALSE(VoiceManager::VoiceEnabled());
  Idioma(*this, "Bandera_es")->Pulsar();
  EXPECT_EQ(DataManager::GetIdioma(), "es");
  EXPECT_FALSE(VoiceManager::VoiceEnabled());
}

// Every way out of the game (the title's heart to the store, the settings' privacy policy and
// more games) waits for a grown-up: the parental gate comes first, backing out opens nothing,
// and only its passed code opens the page.
TEST_F(MenuTest, EveryLinkThatLeavesTheGameWaitsForTheParentalGate) {
  Abrir();
  Asentar();
  struct Caso {
    const char* boton;
    bool enAjustes;
    const char* pagina;
    const char* cabecera;  // the gate's heading, in English
  };
  DataManager::SetIdioma("en");
  gm->SeleccionarIdioma("en");
  const Caso casos[] = {
      {"BotonValorar", false, "/store/app?id=", "To rate the app"},
      {"BotonPrivacidad", true, "/privacy", "To read the privacy policy"},
      {"BotonMasJuegos", true, "/store/more-games", "To see more games by Kelvora"},
  };
  auto pulsar = [&](const Caso& c) {
    if (c.enAjustes) {
      menu->EntradaMenu("config");
      Asentar();
    }
    Tocar(c.boton);
    Segundos(0.5f);
    // The privacy button puts the settings away before it asks.
    if (std::string(c.boton) == "BotonPrivacidad") {
      EXPECT_EQ(estado(), Estado::Titulo);
    }
  };
  auto tocarEn = [&](platform::Vector2 p) {
    platform::Input::FeedTouch(0, platform::TouchPhase::Began, p);
    Paso();
    platform::Input::FeedTouch(0, platform::TouchPhase::Ended, p);
    Paso();
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    pulsar(c);
    ASSERT_TRUE(GateBot::GateShowing());
    EXPECT_TRUE(platform::UrlOpener::Opened().empty());
    EXPECT_EQ(ParentalControlManager::Instance()->dynamicText->text(), c.cabecera);
    const auto atras = GateBot::BackButtonPosition();
    ASSERT_TRUE(atras);
    tocarEn(*atras);
    Asentar();
    EXPECT_FALSE(GateBot::GateShowing());
    EXPECT_TRUE(platform::UrlOpener::Opened().empty()) << "backing out opens nothing";
    if (c.enAjustes && estado() == Estado::Configuracion) menu->EntradaMenu("atras-config");
    Asentar();

    pulsar(c);
    const std::vector<platform::Vector2> teclas = GateBot::TapsToPass();
    ASSERT_EQ(teclas.size(), 3u);
    for (platform::Vector2 t : teclas) tocarEn(t);
    Asentar();
    ASSERT_EQ(platform::UrlOpener::Opened().size(), 1u);
    EXPECT_NE(platform::UrlOpener::Opened()[0].find(c.pagina), std::string::npos) << platform::UrlOpener::Opened()[0];
    platform::UrlOpener::ClearOpened();
    if (estado() == Estado::Configuracion) menu->EntradaMenu("atras-config");
    Asentar();
  }
}

TEST_F(MenuTest, AccountClosesTheSettingsPanelAndOpensTheSignInWay) {
  Abrir();
  Asentar();
  int accesos = 0;
  MenuEnlaces::AbrirAcceso.Connect([&] { ++accesos; });
  menu->EntradaMenu("config");
  Asentar();
  Tocar("BotonUsuario");
  EXPECT_EQ(estado(), Estado::Titulo);
  EXPECT_EQ(accesos, 1);
  EXPECT_EQ(Objeto("Version")->GetComponent<platform::TextMesh>()->text(), "v" + platform::Device::AppVersion());
}

// The colour patterns' switch on the settings panel: a tap turns them on and saves it, the icon
// shows it, and the witch's order in her house wears her colour's pattern only while they are on.
TEST_F(MenuTest, TheColourPatternsSwitchIsSavedAndTheWitchsOrderFollowsIt) {
  Abrir();
  Asentar();
  menu->EntradaMenu("config");
  Asentar();
  auto* icono = Objeto("BotonPatrones")->GetComponent<platform::SpriteRenderer>();
  ASSERT_FALSE(DataManager::GetPatronesColor()) << "off until a parent turns them on";
  EXPECT_LT(icono->color().r, 0.9f);
  Tocar("BotonPatrones");
  EXPECT_TRUE(DataManager::GetPatronesColor());
  EXPECT_FLOAT_EQ(icono->color().r, 1.f);
  EXPECT_EQ(estado(), Estado::Configuracion) << "the panel stays open";

  menu->EntradaMenu("config");
  Asentar();
  for (bool activos : {true, false}) {
    SCOPED_TRACE(activos ? "on" : "off");
    DataManager::SetPatronesColor(activos);
    if (estado() == Estado::Titulo) menu->EntradaMenu("play-titulo");
    Asentar();
    menu->EntradaSeleccion(1);
    Asentar();
    ASSERT_EQ(estado(), Estado::PedirForma);
    const int color = PatronesColor::IndiceDe(menu->def().Muestras.front()->color());
    ASSERT_GE(color, 0);
    for (auto& m : menu->def().Muestras) EXPECT_EQ(m->pattern(), activos ? PatronesColor::Patron(color) : -1);
    Atras();
    Asentar();
  }
}

// A locked character's message is said aloud when it shows; another locked character's message
// is said in its turn.
TEST_F(MenuTest, TheLockedCharacterMessageIsSaidWhenItShows) {
  Abrir();
  VoiceManager::VoiceEnabled(true);
  menu->CambiarIdiomaVoz("es");
  Asentar();
  menu->EntradaMenu("play-titulo");
  Asentar();
  menu->EntradaSeleccion(1);
  Asentar();
  ASSERT_TRUE(DataManager::GetBloqueoPersonaje(2));
  menu->EntradaMenu("selec-mama");
  Paso(3);
  EXPECT_EQ(Sonidos("voz/es/consigna-personaje-2"), 1);
  menu->EntradaMenu("selec-papa");
  Paso(3);
  EXPECT_EQ(Sonidos("voz/es/consigna-personaje-3"), 1);
}

class ReceptorDePrueba : public platform::Component, public ReceptorEntradas {
public:
  bool EntradaMenu(std::string_view entrada) override {
    recibidas.emplace_back(entrada);
    return entrada == "edad-3";
  }
  std::vector<std::string> recibidas;
};

TEST_F(MenuTest, AnAgeButtonFeedsTheAgeEntryAndShrinksOnlyOnAnEffect) {
  Abrir();
  auto& receptor = engine_->activeScene().CreateObject("EleccionNivelManager").AddComponent<ReceptorDePrueba>();
  auto& b = engine_->activeScene().CreateObject("BotonEdad").AddComponent<BotonEleccionNivel>();
  b.Entrada = "edad-5";
  b.Pulsar();
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  b.Entrada = "edad-3";
  b.Pulsar();
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 0.7f);
  Segundos(0.35f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.f);
  EXPECT_EQ(receptor.recibidas, (std::vector<std::string>{"edad-5", "edad-3"}));
}

TEST_F(MenuTest, TheForestFollowsTheFirstFingerAndIgnoresASecondOne) {
  Abrir(ResultadoEscena::Regreso::Bosque);
  Asentar();
  platform::Object* pivote = menu->def().selectionScreenPivot.Get();
  const float x0 = pivote->transform().position().x;
  const float w = platform::Input::ScreenWidth(), h = platform::Input::ScreenHeight();
  platform::Input::FeedTouch(1, platform::TouchPhase::Began, {w * 0.6f, h * 0.5f});
  platform::Input::FeedTouch(2, platform::TouchPhase::Began, {w * 0.3f, h * 0.5f});
  Paso();
  // The second finger runs off to the right; the first one moves a little to the left.
  platform::Input::FeedTouch(1, platform::TouchPhase::Moved, {w * 0.5f, h * 0.5f});
  platform::Input::FeedTouch(2, platform::TouchPhase::Moved, {w * 0.9f, h * 0.5f});
  Paso();
  const float porPixel = 2 * platform::Camera::Main()->halfExtents().x / w;
  EXPECT_NEAR(pivote->transform().position().x, std::max(menu->minPivote(), x0 - 0.1f * w * porPixel), 0.01f);
  platform::Input::FeedTouch(1, platform::TouchPhase::Ended, {w * 0.5f, h * 0.5f});
  platform::Input::FeedTouch(2, platform::TouchPhase::Ended, {w * 0.9f, h * 0.5f});
  Paso(2);
}

TEST_F(MenuTest, TheZoneButtonSendsItsEventWithoutAClick) {
  Abrir(ResultadoEscena::Regreso::Bosque);
  DataManager::SetModo(1, false);
  const int clics = Sonidos("efectos/Boton");
  EXPECT_FALSE(menu->EntradaMenu("zonadidactica"));
  EXPECT_EQ(Sonidos("efectos/Boton"), clics);
  const auto eventos = platform::AnalyticsSink::Recorded();
  ASSERT_FALSE(eventos.empty());
  EXPECT_EQ(eventos.back().name, "ZonaDidactica");
  EXPECT_EQ(estado(), Estado::Bosque);
}

TEST_F(MenuTest, TapsWhileLeavingForALevelChangeNothing) {
  Abrir();
  menu->EntradaMenu("play-titulo");
  menu->EntradaSeleccion(1);
  Asentar();
  Tocar("BotonOkCasa");
  ASSERT_EQ(estado(), Estado::CargaGameplay);
  // The back key and the house's buttons have no say any more.
  Atras();
  EXPECT_FALSE(menu->EntradaMenu("seleccion-casa"));
  EXPECT_FALSE(menu->EntradaMenu("selec-mama"));
  EXPECT_EQ(estado(), Estado::CargaGameplay);
  Segundos(1.5f);
  EXPECT_EQ(engine_->activeScene().name(), "Gameplay");
}

}  // namespace
}  // namespace kelvora::testing
