// SPDX-License-Identifier: GPL-3.0-or-later
// The parental gate over the forest menu, through the real scene and real touches: the digit
// sequences, what passing and backing out run, the gate's look while asking, fingers at awkward
// moments, the menu kept from every touch while the gate is up, and the bot that passes it by
// reading its words.
#include "tests/menus/MenuFixture.h"

#include <set>
#include <vector>

#include "app/GateBot.h"
#include "app/SceneBots.h"
#include "language/LocalizationManager.h"
#include "language/Localizator.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/ParentalControlManager.h"
#include "menus/MenuBot.h"
#include "platform/render/Palette.h"
#include "platform/services/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kelvora::testing {
namespace {

using platform::Input;
using platform::TouchPhase;
using platform::Vector2;

class GateTest : public MenuTest {
protected:
  void TearDown() override {
    ParentalControlManager::hasParentPermission = false;
    GateBot::Reset();
    MenuTest::TearDown();
  }

  ParentalControlManager& Gate() { return *ParentalControlManager::Instance(); }

  /// The menu's way in: the settings panel, then its user button; then the fade-in plays out.
  void AbrirPorElMenu() {
    Asentar();
    menu->EntradaMenu("config");
    Asentar();
    Tocar("BotonUsuario");
    Segundos(0.5f);
  }

  /// The gate opened for LOGIN with counting actions, then asking for `codigo` once it has come in.
  void Activar(std::array<int, 3> codigo, bool conCancelar = true) {
    Gate().ActivateParentalControl(
        ParentalControlObjective::LOGIN, [this] { ++pasadas; },
        conCancelar ? std::function<void()>([this] { ++canceladas; }) : nullptr);
    Gate().correctAnswers = codigo;
    Segundos(0.5f);
  }

  Vector2 Centro(const std::string& nombre) {
    platform::Object* o = Objeto(nombre);
    EXPECT_NE(o, nullptr) << nombre;
    return o ? o->GetComponent<platform::RectTransform>()->screenRect().center() : Vector2{};
  }
  /// A finger on the key of `digito` this frame, lifted the next.
  void Tecla(int digito, int dedo = 0) { Toque(Centro("Tecla" + std::to_string(digito)), dedo); }
  void Toque(Vector2 p, int dedo = 0) {
    Input::FeedTouch(dedo, TouchPhase::Began, p);
    Paso();
    Input::FeedTouch(dedo, TouchPhase::Ended, p);
    Paso();
  }
  bool VistaActiva() { return Gate().view && Gate().view->activeInHierarchy(); }
  platform::Text& Palabra(int i) { return *Gate().textToPress[static_cast<std::size_t>(i)]; }

  int pasadas = 0;
  int canceladas = 0;
};

TEST_F(GateTest, TheUserButtonOpensTheGateForLinkingAndTheMenuTakesNoTouchWhileItShows) {
  Abrir();
  AbrirPorElMenu();
  ASSERT_TRUE(ParentalControlManager::Visible);
  EXPECT_TRUE(VistaActiva());
  EXPECT_EQ(Gate().dynamicText->text(), LocalizationManager::Localize("Vincular usuario", ""));
  for (int i = 0; i < 3; ++i) {
    const int d = Gate().correctAnswers[static_cast<std::size_t>(i)];
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 9);
    EXPECT_EQ(Palabra(i).text(), LocalizationManager::Localize(Gate().numberNames[static_cast<std::size_t>(d)], ""));
  }
  ASSERT_EQ(estado(), Estado::Titulo);
  // The title's play button and its settings button lie under the gate: neither reacts.
  Tocar("ContenedorBotonPlay");
  Tocar("BotonConfig");
  Segundos(1);
  EXPECT_EQ(estado(), Estado::Titulo);
  // Backed out, faded away: the same touch plays.
  Toque(Centro("BotonAtrasControlParental"));
  Segundos(0.5f);
  EXPECT_FALSE(ParentalControlManager::Visible);
  EXPECT_FALSE(VistaActiva());
  Tocar("BotonConfig");
  Asentar();
  EXPECT_EQ(estado(), Estado::Configuracion);
}

TEST_F(GateTest, ATapOnTheGateFadingOutIsNotTheMenusUnderIt) {
  Abrir();
  AbrirPorElMenu();
  Toque(Centro("BotonAtrasControlParental"));
  ASSERT_FALSE(ParentalControlManager::Visible);
  ASSERT_TRUE(VistaActiva()) << "still fading out";
  // The title's play button lies under the fading gate: a child's second tap there starts nothing.
  Tocar("ContenedorBotonPlay");
  Segundos(1);
  EXPECT_EQ(estado(), Estado::Titulo);
  EXPECT_FALSE(VistaActiva());
  EXPECT_FALSE(MenuEnlaces::EntradaBloqueada());
}

// The sign-in screens as the sign-in manager sees them: a record of what it asks.
class PantallasGrabadas : public LoginScreens {
public:
  void ShowLoginUI() override { ++mostradas; }
  void HideLoginUI() override {}
  void ChangeToWindowState(bool, LoginUIWindowType) override {}
  void PetitionFailShowPopUp(LoginUIPopUpStrings) override {}
  int mostradas = 0;
};

TEST_F(GateTest, PassingTheGateOfTheUserButtonOpensTheSignInScreensOnce) {
  Abrir();
  PantallasGrabadas pantallas;
  // The start-up scene's sign-in manager, showing the recorder in place of its screens.
  KVUserLoginManager* acceso = KVUserLoginManager::Instance();
  if (!acceso) acceso = &engine_->activeScene().CreateObject("KVUserLoginManager").AddComponent<KVUserLoginManager>();
  acceso->loginUIController = &pantallas;
  AbrirPorElMenu();
  ASSERT_TRUE(ParentalControlManager::Visible);
  EXPECT_EQ(pantallas.mostradas, 0);
  for (int d : Gate().correctAnswers) Tecla(d);
  EXPECT_EQ(pantallas.mostradas, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
  Segundos(1);
  EXPECT_EQ(pantallas.mostradas, 1);
  engine_.reset();  // before the recorder goes
}

TEST_F(GateTest, DigitSequencesPassResetOrWaitAsTheCodeSays) {
  struct Caso {
    std::array<int, 3> codigo;
    std::vector<int> pulsadas;
    int indice;  // currentIndex afterwards
    bool pasa;
  };
  const Caso casos[] = {
      {{4, 4, 9}, {4, 4, 9}, 3, true},
      {{4, 4, 9}, {4, 9}, 0, false},        // the second press is wrong: back to the first digit
      {{4, 7, 2}, {4, 4, 7, 2}, 0, false},  // the second 4 resets, it is not a new first digit
      {{4, 4, 9}, {5}, 0, false},           // a wrong first press
      {{4, 4, 9}, {4, 4, 0}, 0, false},     // 0 is never asked for: a wrong press like any other
      {{4, 4, 9}, {4, 4, 0, 4, 4, 9}, 3, true},
      {{1, 2, 3}, {1, 2}, 2, false},
  };
  Abrir();
  Asentar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.pulsadas));
    pasadas = 0;
    Activar(c.codigo);
    for (int d : c.pulsadas) Tecla(d);
    Paso();
    EXPECT_EQ(Gate().currentIndex, c.indice);
    EXPECT_EQ(pasadas, c.pasa ? 1 : 0);
    EXPECT_EQ(ParentalControlManager::Visible, !c.pasa);
    if (!c.pasa) {
      // Still asking, the next word to press in red.
      EXPECT_EQ(Palabra(c.indice).color(), platform::Palette::Danger);
      Gate().B_BackButton();
    }
    Segundos(0.5f);
    EXPECT_FALSE(VistaActiva());
  }
  EXPECT_EQ(canceladas, 5);
}

TEST_F(GateTest, PassingRunsThePassActionOnceShowsThreeGreenWordsAndLetsTheMenuGo) {
  Abrir();
  Asentar();
  Activar({3, 8, 1});
  Tecla(3);
  EXPECT_EQ(Palabra(0).color(), platform::Palette::Good);
  EXPECT_EQ(Palabra(1).color(), platform::Palette::Danger);
  EXPECT_EQ(Palabra(2).color(), platform::Palette::TextLight);
  Tecla(8);
  Tecla(1);
  // The frame of the third press: every word green, the action run, the flag down.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Palabra(i).color(), platform::Palette::Good) << i;
  EXPECT_EQ(pasadas, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
  // Presses during the fade-out, and after it, change nothing and pass nothing again.
  Tecla(1);
  Tecla(3);
  EXPECT_EQ(Gate().currentIndex, 3);
  Segundos(1);
  EXPECT_EQ(pasadas, 1);
  EXPECT_EQ(canceladas, 0);
  EXPECT_FALSE(VistaActiva());
  Tocar("BotonConfig");
  Asentar();
  EXPECT_EQ(estado(), Estado::Configuracion);
}

TEST_F(GateTest, OpenedAgainWhileAskingOnlyTheLatestPassRunsAndAPassThatReopensLeavesItOpen) {
  Abrir();
  Asentar();
  int primera = 0, segunda = 0, encadenada = 0;
  Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [&] { ++primera; }, nullptr);
  Paso();
  Gate().ActivateParentalControl(ParentalControlObjective::REVIEW, [&] { ++segunda; }, nullptr);
  Gate().correctAnswers = {2, 5, 8};
  Segundos(0.5f);
  EXPECT_EQ(Gate().dynamicText->text(), LocalizationManager::Localize("Para valorar la app", ""));
  for (int d : {2, 5, 8}) Tecla(d);
  Segundos(0.5f);
  EXPECT_EQ(primera, 0);
  EXPECT_EQ(segunda, 1);

  // A pass action that asks again (a second adult step): the new gate stays up and asks.
  Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [&] {
    Gate().ActivateParentalControl(ParentalControlObjective::UPDATE, [&] { ++encadenada; }, nullptr);
  }, nullptr);
  Gate().correctAnswers = {1, 1, 1};
  Segundos(0.5f);
  for (int i = 0; i < 3; ++i) Tecla(1);
  Segundos(0.5f);
  EXPECT_TRUE(ParentalControlManager::Visible);
  EXPECT_TRUE(VistaActiva());
  EXPECT_EQ(Gate().currentIndex, 0);
  Gate().correctAnswers = {3, 3, 3};
  for (int i = 0; i < 3; ++i) Tecla(3);
  EXPECT_EQ(encadenada, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
}

TEST_F(GateTest, BackingOutCancelsOnceAndTheBackKeyIsTheGatesAlone) {
  Abrir();
  Asentar();
  int salidas = 0;
  MenuEnlaces::Salir.Connect([&] { ++salidas; });
  Activar({2, 2, 2});
  Tecla(2);
  // Back twice: the second tap lands on the gate fading out.
  Toque(Centro("BotonAtrasControlParental"));
  Toque(Centro("BotonAtrasControlParental"));
  EXPECT_EQ(canceladas, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
  Segundos(0.5f);
  EXPECT_FALSE(VistaActiva());
  EXPECT_EQ(pasadas, 0);

  // The back key on the title would quit: with the gate up it only closes the gate.
  Activar({2, 2, 2}, false);
  Atras();
  EXPECT_FALSE(ParentalControlManager::Visible);
  EXPECT_EQ(salidas, 0);
  EXPECT_EQ(canceladas, 1);  // no cancel action given this time
  Segundos(0.5f);
  EXPECT_EQ(estado(), Estado::Titulo);
}

TEST_F(GateTest, PermissionPassesAtOnceUnlessTheGateAlwaysAsks) {
  struct Caso {
    bool permiso, siemprePreguntar, pregunta;
  };
  const Caso casos[] = {{false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}};
  Abrir();
  Asentar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.permiso) + std::to_string(c.siemprePreguntar));
    pasadas = 0;
    ParentalControlManager::hasParentPermission = c.permiso;
    Gate().alwaysAskForControl = c.siemprePreguntar;
    platform::LogCapture log;
    Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [this] { ++pasadas; }, nullptr);
    Paso();
    EXPECT_EQ(ParentalControlManager::Visible, c.pregunta);
    EXPECT_EQ(pasadas, c.pregunta ? 0 : 1);
    EXPECT_EQ(log.Contains("Ya se ha validado el parent control. Ejecutar delegate"), !c.pregunta);
    Gate().B_BackButton();
    Segundos(0.5f);
  }
}

TEST_F(GateTest, TheWordToPressPulsesInWholeSizesWithinATenthOfItsSize) {
  Abrir();
  Asentar();
  Activar({5, 6, 7});
  const float base = Gate().initialTextSize;
  ASSERT_GT(base, 0);
  Tecla(5);
  float menor = 1e9f, mayor = 0;
  for (int f = 0; f < 150; ++f) {
    Paso();
    const float s = Palabra(1).fontSize();
    EXPECT_EQ(s, std::floor(s));
    EXPECT_GE(s, std::floor(base * 0.9f));
    EXPECT_LE(s, std::floor(base * 1.1f));
    menor = std::min(menor, s);
    mayor = std::max(mayor, s);
    EXPECT_EQ(Palabra(0).fontSize(), base);
    EXPECT_EQ(Palabra(2).fontSize(), base);
  }
  // It does pulse: over 2.5 s it swings through most of its range.
  EXPECT_LE(menor, base * 0.92f);
  EXPECT_GE(mayor, base * 1.08f - 1);
}

TEST_F(GateTest, AnObjectiveWithoutAHeadingIsLoggedAndTheGateStillWorks) {
  Abrir();
  Asentar();
  platform::LogCapture log;
  const auto ninguno = static_cast<ParentalControlObjective>(17);
  EXPECT_EQ(ParentalControlManager::GetStringFromObjective(ninguno), "");
  Gate().ActivateParentalControl(ninguno, [this] { ++pasadas; }, nullptr);
  Gate().correctAnswers = {1, 1, 1};
  Segundos(0.5f);
  EXPECT_TRUE(log.Contains("ParentalControl: No hay texto para este objetivo de control parental 17"));
  EXPECT_EQ(Gate().dynamicText->text(), "");
  for (int i = 0; i < 3; ++i) Tecla(1);
  EXPECT_EQ(pasadas, 1);
  // The headings of the four objectives, in English.
  menu->CambiarIdioma("en");
  EXPECT_EQ(ParentalControlManager::GetStringFromObjective(ParentalControlObjective::LOGIN), "Link account");
  EXPECT_EQ(ParentalControlManager::GetStringFromObjective(ParentalControlObjective::UPDATE), "UPDATE");
}

TEST_F(GateTest, KeysTappedWhileTheGateComesInCountAndTheGateGoneTakesNoTap) {
  Abrir();
  Asentar();
  Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [this] { ++pasadas; }, nullptr);
  Gate().correctAnswers = {6, 6, 6};
  // The frame after the button: the panel is still growing; a finger aims at the key as it is now.
  Paso();
  Tecla(6);
  EXPECT_EQ(Gate().currentIndex, 1);
  Gate().B_BackButton();
  // Fading out: keys count for nothing and the menu under the veil does not react either.
  Tecla(6);
  Tocar("BotonConfig");
  EXPECT_EQ(Gate().currentIndex, 1);
  Segundos(1);
  EXPECT_EQ(pasadas, 0);
  EXPECT_EQ(estado(), Estado::Titulo);
}

TEST_F(GateTest, KeysPressedTogetherAreNoCodeButOneFingerAfterAnotherIs) {
  Abrir();
  Asentar();
  Activar({4, 4, 9});
  // A palm: three fingers down on 4, 4 and 9 in one frame and up in the next.
  const Vector2 cuatro = Centro("Tecla4"), nueve = Centro("Tecla9");
  Input::FeedTouch(0, TouchPhase::Began, cuatro);
  Input::FeedTouch(1, TouchPhase::Began, cuatro + Vector2{8, 8});
  Input::FeedTouch(2, TouchPhase::Began, nueve);
  Paso();
  Input::FeedTouch(0, TouchPhase::Ended, cuatro);
  Input::FeedTouch(1, TouchPhase::Ended, cuatro + Vector2{8, 8});
  Input::FeedTouch(2, TouchPhase::Ended, nueve);
  Paso(2);
  EXPECT_EQ(Gate().currentIndex, 0);
  EXPECT_TRUE(ParentalControlManager::Visible);
  // One finger held on 9 while another taps 4: the tap does not count; the held key, let go, does.
  Input::FeedTouch(1, TouchPhase::Began, nueve);
  Paso();
  Tecla(4, 0);
  EXPECT_EQ(Gate().currentIndex, 0);
  Input::FeedTouch(1, TouchPhase::Ended, nueve);
  Paso();
  EXPECT_EQ(Gate().currentIndex, 0);  // 9 was not the first digit
  Tecla(4, 0);
  Tecla(4, 1);
  Tecla(9, 0);
  EXPECT_EQ(pasadas, 1);
}

TEST_F(GateTest, TheGateSwitchedOffOrDestroyedWhileAskingLetsTheMenuHaveItsTouchesBack) {
  Abrir();
  Asentar();
  Activar({1, 2, 3});
  ASSERT_TRUE(MenuEnlaces::EntradaBloqueada());
  Gate().gameObject().SetActive(false);
  EXPECT_FALSE(ParentalControlManager::Visible);
  EXPECT_FALSE(MenuEnlaces::EntradaBloqueada());
  Tocar("BotonConfig");
  Asentar();
  EXPECT_EQ(estado(), Estado::Configuracion);
  // Back on, it opens again and works.
  Gate().gameObject().SetActive(true);
  Activar({1, 2, 3});
  for (int d : {1, 2, 3}) Tecla(d);
  EXPECT_EQ(pasadas, 1);

  Activar({1, 2, 3});
  platform::Object::Destroy(&Gate().gameObject());
  Paso();
  EXPECT_EQ(ParentalControlManager::Instance(), nullptr);
  EXPECT_FALSE(ParentalControlManager::Visible);
  EXPECT_FALSE(MenuEnlaces::EntradaBloqueada());
}

TEST_F(GateTest, OneGateForTheRunAndTheCopyOfANewMenuDoesNotCloseIt) {
  Abrir();
  Asentar();
  ParentalControlManager* primera = ParentalControlManager::Instance();
  Activar({7, 7, 7});
  engine_->LoadSceneNow("Menu");
  Paso();
  menu = MenuManager::Instance();
  // The new menu's copy removed itself without touching the gate that asks.
  EXPECT_EQ(ParentalControlManager::Instance(), primera);
  EXPECT_TRUE(ParentalControlManager::Visible);
  EXPECT_TRUE(VistaActiva());
  for (int i = 0; i < 3; ++i) Tecla(7);
  EXPECT_EQ(pasadas, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
}

// Touch targets: at least 4.5 % of the screen width and one world unit; the panel whole on screen.
TEST_F(GateTest, KeysAndTheBackButtonAreLargeEnoughAndOnScreenOnEveryShape) {
  const std::pair<int, int> pantallas[] = {{1024, 768}, {1920, 1080}, {2400, 1080}};
  for (auto [ancho, alto] : pantallas) {
    SCOPED_TRACE(std::to_string(ancho) + "x" + std::to_string(alto));
    Abrir({}, nullptr, ancho, alto);
    Activar({1, 1, 1});
    platform::Camera* cam = platform::Camera::Main();
    const float unidad = cam->WorldToScreen({1, 0, 0}).x - cam->WorldToScreen({0, 0, 0}).x;
    std::vector<std::string> botones{"BotonAtrasControlParental"};
    for (int d = 0; d <= 9; ++d) botones.push_back("Tecla" + std::to_string(d));
    for (const std::string& b : botones) {
      const platform::Rect r = Objeto(b)->GetComponent<platform::RectTransform>()->screenRect();
      EXPECT_GE(r.size().x, 0.045f * static_cast<float>(ancho)) << b;
      EXPECT_GE(std::min(r.size().x, r.size().y), unidad) << b;
    }
    const platform::Rect panel = Objeto("Panel")->GetComponent<platform::RectTransform>()->screenRect();
    EXPECT_GE(panel.min.x, 0);
    EXPECT_GE(panel.min.y, 0);
    EXPECT_LE(panel.max.x, static_cast<float>(ancho));
    EXPECT_LE(panel.max.y, static_cast<float>(alto));
    Gate().B_BackButton();
    engine_.reset();
  }
}

// A parent reads the words: in every language the ten number words differ, so a word names one digit.
TEST(GateStrings, EveryLanguageHasTenDifferentNumberWords) {
  platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
  LocalizationManager::Load("XML/cadenas");
  ParentalControlManager claves;
  std::vector<std::string> idiomas = LocalizationManager::AvailableLanguages();
  idiomas.push_back("es");
  for (const std::string& idioma : idiomas) {
    std::set<std::string> palabras;
    for (const std::string& clave : claves.numberNames) {
      palabras.insert(LocalizationManager::Localize(clave, idioma));
    }
    EXPECT_EQ(palabras.size(), 10u) << idioma;
  }
}

TEST_F(GateTest, TheBotReadsTheWordsInTheLanguageShownAndPressesTheirKeys) {
  for (const char* idioma : {"es", "en", "ru", "ko"}) {
    SCOPED_TRACE(idioma);
    Abrir();
    Asentar();
    menu->CambiarIdioma(idioma);
    GateBot::Reset();
    GateBot::SetPlan(GateBot::Plan::Pass);
    Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [this] { ++pasadas; }, nullptr);
    Segundos(0.5f);
    if (std::string(idioma) != "es") {
      // Shown in the language, not in Spanish.
      EXPECT_NE(Palabra(0).text(), Gate().numberNames[static_cast<std::size_t>(Gate().correctAnswers[0])]);
    }
    const std::vector<int> leido = GateBot::ReadCode();
    EXPECT_EQ(leido, std::vector<int>(Gate().correctAnswers.begin(), Gate().correctAnswers.end()));
    ASSERT_EQ(GateBot::TapsToPass().size(), 3u);
    pasadas = 0;
    engine_->activeScene().CreateObject("GateBot").AddComponent<GateBot>();
    Segundos(3);
    EXPECT_EQ(pasadas, 1);
    EXPECT_EQ(GateBot::Passed(), 1);
    EXPECT_FALSE(ParentalControlManager::Visible);
    engine_.reset();
  }
}

TEST_F(GateTest, TheBotBacksOutOfAGateWhoseWordsItCannotReadOrWhoseCodeDoesNotOpen) {
  Abrir();
  Asentar();
  GateBot::SetPlan(GateBot::Plan::Pass);
  engine_->activeScene().CreateObject("GateBot").AddComponent<GateBot>();
  // A word that is no number word of the language.
  Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [this] { ++pasadas; }, [this] { ++canceladas; });
  Paso();  // the words' first frame, where they take their key
  Gate().textToPress[1]->SetText("xyz");
  {
    platform::LogCapture log;
    Segundos(2);
    EXPECT_TRUE(log.Contains("GateBot: the gate's words cannot be read; backing out"));
  }
  EXPECT_EQ(canceladas, 1);
  EXPECT_FALSE(ParentalControlManager::Visible);
  // Words that do not match the code (the bot's presses do not open it): one try, then back.
  Gate().ActivateParentalControl(ParentalControlObjective::LOGIN, [this] { ++pasadas; }, [this] { ++canceladas; });
  Gate().correctAnswers = {1, 1, 1};
  for (int i = 0; i < 3; ++i) Gate().textToPressLocalizator[static_cast<std::size_t>(i)]->Localizar("dos");
  Segundos(4);
  EXPECT_EQ(pasadas, 0);
  EXPECT_EQ(canceladas, 2);
  EXPECT_EQ(GateBot::BackedOut(), 2);
  EXPECT_EQ(GateBot::Passed(), 0);
}

TEST_F(GateTest, TheWholeGameBotVisitsTheGateOnceAndPlaysOnPastIt) {
  for (GateBot::Plan plan : {GateBot::Plan::Back, GateBot::Plan::Pass}) {
    MenuBot::Reiniciar();
    GateBot::Reset();
    GateBot::SetPlan(plan);
    Abrir();
    const std::vector<std::string>& escenas = JugarConBots();
    bool acceso = false;
    for (int i = 0; i < 60 * 30 && std::count(escenas.begin(), escenas.end(), "Gameplay") == 0; ++i) {
      Paso();
      // Past the gate the sign-in screens open; with no account to sign in, they are closed again.
      if (KVUserLoginUIController::Visible()) {
        acceso = true;
        KVUserLoginManager::CloseLoginUI();
      }
    }
    EXPECT_EQ(acceso, plan == GateBot::Plan::Pass);
    EXPECT_EQ(GateBot::BackedOut(), plan == GateBot::Plan::Back ? 1 : 0);
    EXPECT_EQ(GateBot::Passed(), plan == GateBot::Plan::Pass ? 1 : 0);
    EXPECT_EQ(std::count(escenas.begin(), escenas.end(), "Gameplay"), 1);
    EXPECT_FALSE(ParentalControlManager::Visible);
    engine_.reset();
    MenuBot::Reiniciar();
  }
}

}  // namespace
}  // namespace kelvora::testing
