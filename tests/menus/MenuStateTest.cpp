// SPDX-License-Identifier: GPL-3.0-or-later
// The forest menu's state machine through the real scene: entry by handover, title taps, panels,
// the back key, the house's characters, resets, the rate offer, and scenes not in the build.
#include "tests/menus/MenuFixture.h"

#include "online/ParentalControlManager.h"

#include "menus/Boton.h"
#include "menus/BotonSeleccion.h"
#include "online/ParentalControlManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"

#include <set>
#include <string>

namespace kelvora::testing {
namespace {

// One row of the table below: the handover given to Abrir, the state the menu must then be in, and
// whether it starts locked.
struct Entrada {
  ResultadoEscena puntuacion;
  Estado esperado;
  bool bloqueado;
};

TEST_F(MenuTest, EntryStateFollowsTheHandover) {
  using R = ResultadoEscena::Regreso;
  for (const Entrada& e : {Entrada{R::Ninguno, Estado::Titulo, false}, Entrada{R::Bosque, Estado::Bosque, false},
                           Entrada{R::BrujaCompleta, Estado::Bosque, true}, Entrada{R::BrujaReiniciada, Estado::Bosque, true},
                           Entrada{ResultadoEscena::Puntos(0), Estado::EntregaFormas, false}}) {
    SCOPED_TRACE(e.puntuacion.Numero());
    Abrir(e.puntuacion);
    // Abrir steps a single frame after loading the menu, so the entry state has to be settled by
    // the end of that frame.
    EXPECT_EQ(estado(), e.esperado);
    // The animator gets the state as the enum's plain number, so reordering EstadosMenu changes
    // what the animations receive.
    EXPECT_EQ(EstadoAnimador(), static_cast<int>(e.esperado));
    EXPECT_EQ(menu->bloqueado(), e.bloqueado);
    // The handover is read once: the game manager holds nothing afterwards.
    EXPECT_EQ(gm->puntuacion(), ResultadoEscena());
    if (e.bloqueado) {
      // 4.1 s is 246 frames of 1/60 s. The lock must lift by itself within them, with no input.
      Segundos(4.1f);
      EXPECT_FALSE(menu->bloqueado());
    }
    // Abrir builds its new engine before the assignment drops the old one, so without this reset
    // two engines would be alive at once.
    engine_.reset();
  }
}

TEST_F(MenuTest, TitleTapOpensTheForestAndTheCameraGoesThere) {
  Abrir();
  Asentar();
  // Measured after the camera has settled, since a height read mid-move would make the comparison
  // below meaningless.
  const float tituloY = platform::Camera::Main()->transform().position().y;
  Tocar("ContenedorBotonPlay");
  EXPECT_EQ(estado(), Estado::Bosque);
  Asentar();
  EXPECT_LT(platform::Camera::Main()->transform().position().y, tituloY - 10);
  // A witch's play button, tapped, takes the child into her house.
  platform::Object* play = nullptr;
  // The same component serves a witch's play, reset and minigame buttons, so the two flags must
  // both be off to leave the play button.
  for (const auto& o : engine_->activeScene().objects())
    if (auto* b = o->GetComponent<BotonSeleccion>(); b && b->NumeroBruja == 1 && !b->BotonReinicio && !b->BotonMinijuego) play = o.get();
  ASSERT_NE(play, nullptr);
  Tocar(*play);
  EXPECT_EQ(estado(), Estado::PedirForma);
  Asentar();
  Tocar("BotonOkCasa");
  EXPECT_EQ(estado(), Estado::CargaGameplay);
  // A second tap on play while leaving does nothing more.
  const auto antes = DataManager::GetEstadoBruja(1);
  // 90 frames, enough for the way out to finish and the next scene to become the active one.
  Segundos(1.5f);
  EXPECT_EQ(engine_->activeScene().name(), "Gameplay");
  EXPECT_EQ(DataManager::GetEstadoBruja(1), antes);
}

// No frame runs between these inputs: EntradaMenu must change the state before it returns, and its
// result tells whether the input had an effect.
TEST_F(MenuTest, PanelsOpenAndCloseInOneStepWhereTheyShould) {
  Abrir();
  Asentar();
  EXPECT_TRUE(menu->EntradaMenu("config"));
  EXPECT_EQ(estado(), Estado::Configuracion);
  // "play-titulo" closes the panel and enters the forest in one step.
  EXPECT_TRUE(menu->EntradaMenu("play-titulo"));
  EXPECT_EQ(estado(), Estado::Bosque);
  EXPECT_TRUE(menu->EntradaMenu("atras-seleccion"));
  EXPECT_EQ(estado(), Estado::Titulo);
  // The language panel, then "config": closed and the settings opened in one step.
  EXPECT_TRUE(menu->EntradaMenu("idioma"));
  EXPECT_EQ(estado(), Estado::SeleccionIdioma);
  EXPECT_TRUE(menu->EntradaMenu("config"));
  EXPECT_EQ(estado(), Estado::Configuracion);
  // "config" in the settings only closes them.
  EXPECT_TRUE(menu->EntradaMenu("config"));
  EXPECT_EQ(estado(), Estado::Titulo);
  // An input without a row reports nothing.
  EXPECT_FALSE(menu->EntradaMenu("ok-casa"));
  EXPECT_EQ(estado(), Estado::Titulo);
}

TEST_F(MenuTest, SettingsToggleSoundAndVoiceAndTheIconsFollow) {
  Abrir();
  menu->EntradaMenu("config");
  auto* sonido = Objeto("AudioIcono")->GetComponent<platform::SpriteRenderer>();
  auto* voz = Objeto("VozIcono")->GetComponent<platform::SpriteRenderer>();
  const bool vozAntes = VoiceManager::VoiceEnabled();
  // The first press has to turn the sound off, so the test relies on a fresh store starting with
  // sound on.
  EXPECT_TRUE(menu->EntradaMenu("musica"));
  EXPECT_FALSE(DataManager::GetSonido());
  EXPECT_LT(sonido->color().r, 0.9f);
  EXPECT_TRUE(menu->EntradaMenu("voz"));
  EXPECT_NE(VoiceManager::VoiceEnabled(), vozAntes);
  // Holds whichever way the voice started: if it was on, it is now off and the icon must be dim
  // (red below 0.9); if it was off, the icon must not be dim.
  EXPECT_EQ(voz->color().r < 0.9f, vozAntes);
  EXPECT_EQ(estado(), Estado::Configuracion);
  EXPECT_TRUE(menu->EntradaMenu("musica"));
  EXPECT_TRUE(DataManager::GetSonido());
  EXPECT_FLOAT_EQ(sonido->color().r, 1.f);
}

// One row for the back key: the input sent from the title, the state it must open, and the state
// left after one press of the key.
struct CasoAtras {
  const char* irA;  // inputs that reach the state from the title
  Estado en;
  Estado tras;
};

TEST_F(MenuTest, BackKeyStepsBackFromEachStateAndWaitsInTheOthers) {
  Abrir();
  // The rows share one opened menu, which works because each ends on the title, where the next one
  // begins.
  for (const CasoAtras& a : {CasoAtras{"config", Estado::Configuracion, Estado::Titulo}, CasoAtras{"idioma", Estado::SeleccionIdioma, Estado::Titulo},
                         CasoAtras{"play-titulo", Estado::Bosque, Estado::Titulo}}) {
    SCOPED_TRACE(a.irA);
    menu->EntradaMenu(a.irA);
    ASSERT_EQ(estado(), a.en);
    Atras();
    EXPECT_EQ(estado(), a.tras);
  }
  menu->EntradaMenu("play-titulo");
  menu->EntradaSeleccion(1);
  ASSERT_EQ(estado(), Estado::PedirForma);
  Atras();
  EXPECT_EQ(estado(), Estado::Bosque);
  Asentar();
  menu->EntradaReinicio(1);
  EXPECT_EQ(estado(), Estado::ConfirmarReinicio);
  Atras();
  EXPECT_EQ(estado(), Estado::Bosque);
  menu->EntradaMinijuego(1);
  EXPECT_EQ(estado(), Estado::SeleccionPersonaje);
  Atras();
  EXPECT_EQ(estado(), Estado::Bosque);
  // On the title the back key quits.
  bool salir = false;
  // Quitting goes out through this hook, so the test sees it as a flag and the process keeps
  // running.
  MenuEnlaces::Salir.Connect([&] { salir = true; });
  menu->EntradaMenu("atras-seleccion");
  Atras();
  EXPECT_TRUE(salir);
}

// Atras runs two frames, one with the key down and one with it up, and the delivery must still be
// going after both.
TEST_F(MenuTest, BackKeyDoesNothingDuringADelivery) {
  Abrir(ResultadoEscena::Puntos(0));
  ASSERT_EQ(estado(), Estado::EntregaFormas);
  Atras();
  EXPECT_EQ(estado(), Estado::EntregaFormas);
}

TEST_F(MenuTest, ButtonsGiveFeedbackOnlyWhenTheirInputHadAnEffect) {
  Abrir();
  Asentar();
  platform::Object* config = Objeto("BotonConfig");
  const float escala = config->transform().localScale().x;
  // The backend's play events add up over the engine's life, so clicks are compared with a count
  // taken just before the press.
  const int clics = Sonidos("efectos/Boton");
  // Fed by hand and not through Tocar, which also lifts the finger: the checks below need the
  // moment when it is still down. The input acts on the press, and the button stays at 0.7 of its
  // size while held.
  platform::Input::FeedTouch(0, platform::TouchPhase::Began, Pantalla(*config));
  Paso();
  EXPECT_EQ(estado(), Estado::Configuracion);
  EXPECT_NEAR(config->transform().localScale().x, escala * 0.7f, 1e-4);
  EXPECT_EQ(Sonidos("efectos/Boton"), clics + 1);
  platform::Input::FeedTouch(0, platform::TouchPhase::Ended, Pantalla(*config));
  Segundos(0.3f);
  EXPECT_NEAR(config->transform().localScale().x, escala, 1e-4);

  // With the sign-in screen up, a button sends nothing.
  platform::Object& cerrar = Objeto("PantallaConfiguracion")->transform().Find("Contenido/BotonCerrar")->gameObject();
  MenuEnlaces::LoginVisible.Connect([] { return true; });
  Tocar(cerrar);
  EXPECT_EQ(estado(), Estado::Configuracion);
  // The same tap on the same button now works, which shows that the sign-in answer alone was
  // holding it back.
  MenuEnlaces::LoginVisible.Disconnect();
  Tocar(cerrar);
  EXPECT_EQ(estado(), Estado::Titulo);

  // The back button of the forest has no row on the title: no shrink, no click.
  Asentar();
  auto* boton = Objeto("BotonAtrasBosque")->GetComponent<Boton>();
  const float antes = boton->transform().localScale().x;
  const int clics2 = Sonidos("efectos/Boton");
  // Pulsar is called directly, so the outcome doesn't depend on the button being within the
  // camera's view. No frame follows, so the scale can be compared exactly.
  boton->Pulsar();
  EXPECT_EQ(boton->transform().localScale().x, antes);
  EXPECT_EQ(Sonidos("efectos/Boton"), clics2);
}

TEST_F(MenuTest, CharacterChangeWalksOutAndInAndLockedOnesShowTheMessage) {
  // Abrir runs this after the game manager exists and before the menu loads, so the scene starts
  // with the saved character and the open minigame in place.
  Abrir({}, [](KelvoraManager&) {
    DataManager::SetPersonaje(0);
    DataManager::SetMinijuego(2, true, false);  // the mother opens with witch 2's minigame
  });
  menu->EntradaMenu("play-titulo");
  menu->EntradaSeleccion(1);
  Asentar();
  // The current character again: nothing.
  EXPECT_FALSE(menu->EntradaMenu("selec-dino"));
  // A locked one: the message, which hides itself after 5 s.
  EXPECT_TRUE(menu->EntradaMenu("selec-peque"));
  EXPECT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  EXPECT_EQ(menu->def().MensajesBloqueoPersonajes->GetInteger("TipoMensaje"), 1);
  EXPECT_EQ(menu->def().MensajesBloqueoPersonajes->GetInteger("Personaje"), 1);
  // The two waits bracket the 5 s: at 4.5 s the message is still up, at 5.1 s it is gone.
  Segundos(4.5f);
  EXPECT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  Segundos(0.6f);
  EXPECT_EQ(estado(), Estado::PedirForma);
  // Another locked one, then an open one while the message shows: the hide is cancelled and
  // the walk runs 1.25 s out and 1.125 s in.
  menu->EntradaMenu("selec-papa");
  ASSERT_EQ(estado(), Estado::MensajeBloqueoPeronaje);
  EXPECT_TRUE(menu->EntradaMenu("selec-mama"));
  EXPECT_EQ(estado(), Estado::CambiandoPersonaje);
  // The choice is saved as soon as it is made, while the walk is still running.
  EXPECT_EQ(DataManager::GetPersonaje(), 2);
  EXPECT_EQ(menu->def().houseDinoAnimator->GetInteger("Personaje"), 2);
  // The walk takes 1.25 + 1.125 = 2.375 s. After 2.3 s (138 frames) it must still run; 0.2 s
  // later, at 2.5 s, it must be over.
  Segundos(2.3f);
  EXPECT_EQ(estado(), Estado::CambiandoPersonaje);
  Segundos(0.2f);
  EXPECT_EQ(estado(), Estado::PedirForma);
  // A hide left pending from the message would fall due within this stretch, so the state has to
  // hold through it.
  Segundos(5);
  EXPECT_EQ(estado(), Estado::PedirForma);
  // The button of the current character wears the active frame and its halo.
  EXPECT_TRUE(menu->def().BotonesPersonaje[2].Halo->enabled());
  EXPECT_FALSE(menu->def().BotonesPersonaje[0].Halo->enabled());
  EXPECT_TRUE(menu->def().BotonesPersonaje[3].Candado->enabled());
  EXPECT_FALSE(menu->def().BotonesPersonaje[2].Candado->enabled());
}

TEST_F(MenuTest, ResetConfirmedStartsTheWitchAgainAndCelebratesOnReturn) {
  // Witch 2 starts at state 3, so that going back to 1 shows the reset really happened.
  Abrir({}, [](KelvoraManager&) { DataManager::SetEstadoBruja(2, 3, false); });
  menu->EntradaMenu("play-titulo");
  Asentar();
  menu->EntradaReinicio(2);
  ASSERT_EQ(estado(), Estado::ConfirmarReinicio);
  EXPECT_TRUE(menu->def().ConfirmacionReinicioBruja->GetBool("Visible"));
  EXPECT_TRUE(menu->EntradaMenu("confirma-reinicio"));
  Paso(2);
  EXPECT_EQ(DataManager::GetEstadoBruja(2), 1);
  // Confirming leads to a new entry into the menu, so the pointer Abrir stored may be stale and is
  // fetched again before use.
  menu = MenuManager::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(estado(), Estado::Bosque);
  EXPECT_EQ(menu->brujaFoco(), 2);
  EXPECT_TRUE(menu->bloqueado());
  // Witch buttons wait for the celebration to end.
  menu->EntradaSeleccion(2);
  EXPECT_EQ(estado(), Estado::Bosque);
  // The entry lock seen in the handover test is over by 4.1 s, so after this wait the same button
  // must work.
  Segundos(4.2f);
  menu->EntradaSeleccion(2);
  EXPECT_EQ(estado(), Estado::PedirForma);
}

// With a threshold of 2, entry 1 opens the forest and entry 2 the offer. After a no, entry 3 opens
// the forest and entry 4 the offer again. After a yes, entries 5 to 8 all open the forest.
TEST_F(MenuTest, RateOfferComesAtTheThresholdAndAgainTwoEntriesAfterNo) {
  // SetUp opens the saved store once and Abrir leaves it alone, so the entry count survives each
  // new engine. That is what lets several calls stand for several visits.
  auto entrar = [&] {
    Abrir(ResultadoEscena::Regreso::Bosque);
    return estado();
  };
  DataManager::OfrecerValorar(true);
  DataManager::NumeroOportunidadValorar(0);
  DataManager::MomentoDeOfrecerValorar(2);
  EXPECT_EQ(entrar(), Estado::Bosque);
  engine_.reset();
  EXPECT_EQ(entrar(), Estado::Varlorar);
  EXPECT_TRUE(menu->def().PantallaValorar->activeSelf());
  EXPECT_TRUE(menu->EntradaMenu("valorar-no"));
  EXPECT_EQ(estado(), Estado::Bosque);
  EXPECT_FALSE(menu->def().PantallaValorar->activeSelf());
  EXPECT_EQ(platform::AnalyticsSink::Recorded().back().name, "PantallaValorar4");
  engine_.reset();
  EXPECT_EQ(entrar(), Estado::Bosque);
  engine_.reset();
  EXPECT_EQ(entrar(), Estado::Varlorar);
  EXPECT_TRUE(menu->EntradaMenu("valorar-ok"));
  EXPECT_TRUE(ParentalControlManager::Visible) << "the store waits for a grown-up";
  EXPECT_FALSE(DataManager::OfrecerValorar());
  engine_.reset();
  // Four entries are twice the gap that brought the offer back after a no, so an offer merely
  // postponed would show up here.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entrar(), Estado::Bosque);
    engine_.reset();
  }
}

TEST_F(MenuTest, AWayOutToASceneNotInTheBuildLeavesTheMenuInTheForest) {
  platform::LogCapture log;
  Abrir();
  menu->EntradaMenu("play-titulo");
  menu->EntradaSeleccion(1);
  // A timed call set far enough ahead that it can't fire during the test: if it is gone later, it
  // was cancelled.
  menu->Invoke("_desbloqueo", 10);
  menu->CargarEscena("NoConstruida");
  EXPECT_TRUE(log.Contains("scene \"NoConstruida\" is not available"));
  // Loading cancels the menu's timed calls even when nothing loads.
  EXPECT_FALSE(menu->IsInvoking("_desbloqueo"));
  // Gives a load that was wrongly queued a frame to take place before the active scene is checked.
  Paso();
  EXPECT_EQ(engine_->activeScene().name(), "Menu");
  // The menu must still take inputs after the failed exit: this one leads from the house back to
  // the forest.
  EXPECT_TRUE(menu->EntradaMenu("seleccion-casa"));
  EXPECT_EQ(estado(), Estado::Bosque);
}

// Needs no engine, as the two name functions are static. The loop walks the enum by number, so a
// new input is covered if it stands between PlayTitulo and AtrasConfig.
TEST(MenuInputs, EveryInputHasItsOwnText) {
  std::set<std::string> textos;
  for (int i = static_cast<int>(MenuManager::Entrada::PlayTitulo); i <= static_cast<int>(MenuManager::Entrada::AtrasConfig); ++i) {
    const auto e = static_cast<MenuManager::Entrada>(i);
    const std::string texto = MenuManager::Nombre(e);
    // insert reports false in second when the text is already in the set, which catches two inputs
    // sharing a text; the next check makes sure the text leads back to its own input.
    EXPECT_TRUE(textos.insert(texto).second) << texto << " names two inputs";
    EXPECT_EQ(MenuManager::EntradaDe(texto), e) << texto;
  }
  EXPECT_EQ(MenuManager::EntradaDe(""), MenuManager::Entrada::Ninguna);
  // Matching is by exact case, and a text that fits no input gives Desconocida, while an empty one
  // gives Ninguna.
  EXPECT_EQ(MenuManager::EntradaDe("Play-Titulo"), MenuManager::Entrada::Desconocida);
}

TEST_F(MenuTest, AnUnknownInputIsLoggedAndTakenAsAnyOtherInput) {
  platform::LogCapture log;
  Abrir();
  for (Estado en : {Estado::Titulo, Estado::Bosque}) {
    if (en == Estado::Bosque) menu->EntradaMenu("play-titulo");
    ASSERT_EQ(estado(), en);
    EXPECT_FALSE(menu->EntradaMenu("abracadabra"));
    EXPECT_EQ(estado(), en);
  }
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "unknown input \"abracadabra\""));
  EXPECT_TRUE(log.Contains("MenuManager.MaquinaEstados: estado Bosque, entrada abracadabra"));
  // Over the settings, as any input but their own, it shuts them.
  menu->EntradaMenu("atras-seleccion");
  menu->EntradaMenu("config");
  ASSERT_EQ(estado(), Estado::Configuracion);
  EXPECT_TRUE(menu->EntradaMenu("abracadabra"));
  EXPECT_EQ(estado(), Estado::Titulo);
  // A button that sends nothing is no fault.
  log.Clear();
  EXPECT_FALSE(menu->EntradaMenu(""));
  EXPECT_FALSE(log.Contains(platform::LogLevel::Warning, "unknown input"));
}

TEST_F(MenuTest, RatingFromTheCharacterScreenKeepsTheScreenOpen) {
  DataManager::OfrecerValorar(true);
  Abrir();
  menu->EntradaMenu("play-titulo");
  menu->EntradaMinijuego(1);
  ASSERT_EQ(estado(), Estado::SeleccionPersonaje);
  // Sent from the character screen and not from the offer panel: the parental gate comes up and
  // the saved offer is turned off, yet the state must not change.
  menu->EntradaMenu("valorar");
  EXPECT_EQ(estado(), Estado::SeleccionPersonaje);
  EXPECT_TRUE(ParentalControlManager::Visible) << "the store waits for a grown-up";
  EXPECT_FALSE(DataManager::OfrecerValorar());
}

TEST_F(MenuTest, ExerciseSceneFollowsModeAndPuzzleType) {
  struct Caso {
    int modo, tipo;
    const char* escena;
  };
  // Every row asks for the same "Didactico"; the scene that loads depends on the puzzle type.
  // Types 1 and 2 must give the same scene in both modes.
  for (const Caso& c : {Caso{1, 3, "Didactico3"}, Caso{1, 2, "Didactico2"}, Caso{1, 1, "Didactico"}, Caso{0, 2, "Didactico2"},
                        Caso{0, 1, "Didactico"}}) {
    SCOPED_TRACE(c.escena);
    DataManager::SetModo(c.modo, false);
    Abrir();
    // The type can be set only after Abrir, which fetches the game manager of the new engine; the
    // mode is saved data and is set before.
    gm->SetTipoPuzle(c.tipo);
    std::string cargada;
    // Added once the menu is open, so the start-up scene and the menu itself are not recorded.
    engine_->OnSceneLoaded([&](platform::Scene& s) { cargada = s.name(); });
    menu->CargarEscena("Didactico");
    Paso();
    EXPECT_EQ(cargada, c.escena) << c.modo << " " << c.tipo;
    // The listener refers to this round's string, so the engine holding it is destroyed before the
    // string goes out of scope.
    engine_.reset();
  }
}

}  // namespace
}  // namespace kelvora::testing

namespace kelvora::testing {
namespace {

TEST_F(MenuTest, OpenedWithoutTheGameManagerTheMenuGoesThroughTheStartUpAndComesBack) {
  // Set up by hand because Abrir loads "company" first, which would create the very game manager
  // this test must do without.
  engine_ = std::make_unique<platform::Engine>();
  ConfigureResources();
  InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(1920, 1080), true);
  ConnectLayers();
  RegisterGameScenes(*engine_);
  std::vector<std::string> escenas;
  // Listening starts before the first load, so the list includes the menu's own first opening.
  engine_->OnSceneLoaded([&](platform::Scene& s) { escenas.push_back(s.name()); });
  engine_->LoadSceneNow("Menu");
  Segundos(1.5f);
  EXPECT_EQ(escenas, (std::vector<std::string>{"Menu", "quickLoadScene", "company", "Menu"}));
  // Abrir never ran, so the fixture's menu and gm pointers are still null and the singletons are
  // asked instead.
  ASSERT_NE(MenuManager::Instance(), nullptr);
  EXPECT_EQ(MenuManager::Instance()->estado(), Estado::Titulo);
  EXPECT_NE(KelvoraManager::Instance(), nullptr);
}

}  // namespace
}  // namespace kelvora::testing
