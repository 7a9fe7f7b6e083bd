// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KelvoraManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/DataManager.h"
#include "core/DefinicionesJuego.h"
#include "core/Manager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

using kelvora::DataManager;
using kelvora::DefinicionesJuego;
using kelvora::KelvoraManager;
using kelvora::KelvoraManagerDef;
using kelvora::ResultadoEscena;
using kelvora::platform::Engine;
using kelvora::platform::LogCapture;
using kelvora::platform::Object;
using kelvora::platform::Random;
using kelvora::platform::Scene;

namespace {

// Runs the game manager in an engine with one scene that creates it and three empty scenes it can
// lead to. The "company" scene fills a definition from the fixed tables and hands it to the
// component; tests then call the manager directly or move time on with Step. Saved values that
// start-up should restore have to be written before Start. The language hooks are static and
// outlive a test, so the fixture disconnects them before and after each one.
class KelvoraManagerTest : public kelvora::testing::CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    KelvoraManager::CargarCadenas.Disconnect();
    KelvoraManager::IdiomaLocalizacion.Disconnect();
    KelvoraManager::CambiarIdiomaLocalizacion.Disconnect();
    engine = std::make_unique<Engine>();
    engine->RegisterScene("company", [](Scene& s) {
      KelvoraManagerDef def;
      DefinicionesJuego::Asignar(def);
      // Assigned after Asignar, so these two fonts are the whole list, whatever the tables put
      // there.
      def.FuentesIdioma = {{"jp", "Noto Sans CJK JP:weight=bold:lang=ja"}, {"de", "Comfortaa:weight=bold:lang=de"}};
      s.CreateObject("GameManager").AddComponent<KelvoraManager>(std::move(def));
    });
    for (const char* name : {"Menu", "ZonaDidactica", "Gameplay"})
      engine->RegisterScene(name, [](Scene&) {});
    engine->OnSceneLoaded([this](Scene& s) { loaded.push_back(s.name()); });
  }
  void TearDown() override {
    // The engine is destroyed by hand so that the manager is gone before the shared set-up it
    // reads from is taken down.
    engine.reset();
    // Tests connect lambdas that refer to their own local variables, so no hook may stay connected
    // into the next test.
    KelvoraManager::CargarCadenas.Disconnect();
    KelvoraManager::IdiomaLocalizacion.Disconnect();
    KelvoraManager::CambiarIdiomaLocalizacion.Disconnect();
    kelvora::Manager::PedirIntersticial.Disconnect();
    CoreTest::TearDown();
  }
  KelvoraManager& Start() {
    // This loads at once, without a Step: the manager exists afterwards, but its first frame has
    // not run.
    engine->LoadSceneNow("company");
    KelvoraManager* gm = KelvoraManager::Instance();
    // ASSERT works only in functions that return void, so this one reports with EXPECT.
    EXPECT_NE(gm, nullptr);
    return *gm;
  }
  std::unique_ptr<Engine> engine;
  // Scene names in the order of loading, filled by the OnSceneLoaded callback.
  std::vector<std::string> loaded;
};

TEST_F(KelvoraManagerTest, StartUpRestoresTheSavedWitchAndLoadsTheMenuOneSecondLater) {
  DataManager::SetBrujaSeleccionada(3);
  DataManager::SetEstadoBruja(3, 2, true);
  DataManager::SetPersonaje(2);
  DataManager::SetIdioma("fr");
  // The local variable idioma plays the localization store. It begins at "es", and start-up has to
  // switch it to the saved "fr" through the hook.
  std::string idioma = "es", cargado;
  KelvoraManager::CargarCadenas.Connect([&](const std::string& p) { cargado = p; });
  KelvoraManager::IdiomaLocalizacion.Connect([&] { return idioma; });
  KelvoraManager::CambiarIdiomaLocalizacion.Connect([&](const std::string& c) { idioma = c; });
  KelvoraManager& gm = Start();
  EXPECT_EQ(cargado, "XML/cadenas");
  // The level's name joins the chosen witch and her state, here 3 and 2.
  EXPECT_EQ(gm.Nivel(), "3-2");
  EXPECT_EQ(gm.BrujaSeleccionada(), 3);
  EXPECT_EQ(gm.EstadoBruja(), 2);
  EXPECT_EQ(gm.GetPersonaje(false), 2);
  EXPECT_EQ(gm.Idioma(), "fr");
  ASSERT_TRUE(gm.DefinicionNivel());
  EXPECT_GT(gm.DefinicionNivel()->ObjetivoFacil, 0);
  // -1 is the number of Ninguno: no result is waiting.
  EXPECT_EQ(gm.puntuacion().Numero(), -1);
  EXPECT_EQ(gm.GetTipoPuzle(), 1);

  // 45 steps of 0.02 s make 0.9 s, just short of the wait; ten more make 1.1 s. The margin on both
  // sides keeps rounding of the float steps from deciding the test.
  for (int i = 0; i < 45; ++i) engine->Step(0.02f);  // 0.9 s
  EXPECT_EQ(engine->activeScene().name(), "company");
  EXPECT_FALSE(DataManager::GetBloqueoBruja(6));  // locks were reviewed on the first frame
  for (int i = 0; i < 10; ++i) engine->Step(0.02f);
  EXPECT_EQ(engine->activeScene().name(), "Menu");
  // The addresses are equal, so the manager was carried over into the new scene and not built
  // again.
  EXPECT_EQ(KelvoraManager::Instance(), &gm);
  EXPECT_NE(Object::Find("GameManager"), nullptr);
}

TEST_F(KelvoraManagerTest, ASecondGameManagerGoesAwayAndTheFirstLeadsToTheMenuAgain) {
  KelvoraManager& gm = Start();
  for (int i = 0; i < 60; ++i) engine->Step(0.02f);
  ASSERT_EQ(engine->activeScene().name(), "Menu");
  LogCapture log;
  engine->LoadScene("company");
  engine->Step(0.02f);
  // Sixty steps are 1.2 s, enough for the one-second wait to run out a second time.
  for (int i = 0; i < 60; ++i) engine->Step(0.02f);
  EXPECT_TRUE(log.Contains("second game manager"));
  EXPECT_EQ(KelvoraManager::Instance(), &gm);
  EXPECT_EQ(engine->activeScene().name(), "Menu");
}

TEST_F(KelvoraManagerTest, SelectingAWitchChoosesHerLevelOrMinigame) {
  KelvoraManager& gm = Start();
  // The state is saved after start-up, so selecting the witch must read it again to arrive at
  // "3-2".
  DataManager::SetEstadoBruja(3, 2, true);
  gm.SeleccionarBruja(3, false);
  EXPECT_EQ(gm.Nivel(), "3-2");
  EXPECT_EQ(DataManager::GetBrujaSeleccionada(), 3);
  // With true the name ends in "mj" instead of the state, and the minigame's own level is read.
  gm.SeleccionarBruja(2, true);
  EXPECT_EQ(gm.Nivel(), "2-mj");
  ASSERT_TRUE(gm.DefinicionNivel());
  EXPECT_EQ(gm.DefinicionNivel()->Minijuego, 2);
}

TEST_F(KelvoraManagerTest, UnreadableLevelsFallBackToTheFirstLevel) {
  kelvora::testing::TempFolder dir;
  std::filesystem::create_directories(dir / "XML");
  // The target 11 appears in no other file here, so reading 11 proves that level 1-1 was used.
  std::ofstream(dir / "XML" / "level-1-1.xml") << "<nivel objetivofacil='11' objetivonormal='12'/>";
  // This file breaks off inside an element and cannot be parsed. The next one is well-formed but
  // has the wrong root element, and for 9-9 there is no file at all.
  std::ofstream(dir / "XML" / "level-7-1.xml") << "<nivel objetivofacil='10'><grupos>";
  std::ofstream(dir / "XML" / "level-7-2.xml") << "<level objetivofacil='10'/>";
  // The other roots must go, or the game's own levels would be found. This has to happen before
  // Start, which already reads a level.
  kelvora::platform::Resources::ClearRoots();
  kelvora::platform::Resources::AddRoot(dir.Path());
  KelvoraManager& gm = Start();

  struct Case {
    const char* nivel;
    const char* line;
  };
  for (Case c : {Case{"9-9", "Fallo al leer el nivel (9-9), se carga 1-1"},
                 Case{"7-1", "Fallo al leer el nivel (7-1): XML/level-7-1"},
                 Case{"7-2", "not \"nivel\""}}) {
    SCOPED_TRACE(c.nivel);
    LogCapture log;
    gm.SetNivel(c.nivel);
    gm.LeerNivel(false);
    EXPECT_TRUE(log.Contains(c.line));
    ASSERT_TRUE(gm.DefinicionNivel());
    EXPECT_EQ(gm.DefinicionNivel()->ObjetivoFacil, 11);
    // The requested name stays, although the content came from 1-1.
    EXPECT_EQ(gm.Nivel(), c.nivel);
  }

  // With the last resort gone the definition becomes empty; the one from the previous round must
  // not linger.
  std::filesystem::remove(dir / "XML" / "level-1-1.xml");
  LogCapture log;
  gm.SetNivel("9-9");
  gm.LeerNivel(false);
  EXPECT_FALSE(gm.DefinicionNivel());
  EXPECT_TRUE(log.Contains("1-1 cannot be read either"));
}

TEST_F(KelvoraManagerTest, TargetsNeverUseTheRectangleAndNumbersStayBelowFive) {
  KelvoraManager& gm = Start();
  Random::SeedForTests(3);
  std::map<int, int> shapes;
  for (int i = 0; i < 2000; ++i) {
    gm.sortearForma();
    ++shapes[gm.FormaCorrecta()];
    ASSERT_GE(gm.ColorCorrecto(), 0);
    ASSERT_LE(gm.ColorCorrecto(), 7);
  }
  EXPECT_EQ(shapes.count(4), 0u);
  // Seven different shapes without index 4: every other entry of the table can still be drawn.
  EXPECT_EQ(shapes.size(), 7u);

  struct Mode {
    int tipo, modo;
    bool numeros;
  };
  // Kind 4 means numbers already in mode 0, kind 3 only in mode 1, and kind 2 not even there.
  for (Mode m : {Mode{4, 0, true}, Mode{3, 1, true}, Mode{3, 0, false}, Mode{2, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "tipo " << m.tipo << " modo " << m.modo);
    // The mode goes first: switching it to 1 makes the saved kind 3, so the kind under test has to
    // be set after it.
    DataManager::SetModo(m.modo, true);
    gm.SetTipoPuzle(m.tipo);
    EXPECT_EQ(gm.esNumeros(), m.numeros);
    int maxForma = 0;
    for (int i = 0; i < 300; ++i) {
      gm.sortearForma();
      maxForma = std::max(maxForma, gm.FormaCorrecta());
    }
    // The highest index must be reached as well as not passed: 4 for the five numbers, 7 for the
    // eight shapes. 300 draws make missing it very unlikely.
    EXPECT_EQ(maxForma, m.numeros ? 4 : 7);
  }
}

TEST_F(KelvoraManagerTest, ReplayKeepsTheTarget) {
  KelvoraManager& gm = Start();
  Random::SeedForTests(5);
  bool changed = false;
  for (int i = 0; i < 20; ++i) {
    const int forma = gm.FormaCorrecta(), color = gm.ColorCorrecto();
    gm.LeerNivel(true);
    ASSERT_EQ(gm.FormaCorrecta(), forma);
    ASSERT_EQ(gm.ColorCorrecto(), color);
    gm.LeerNivel(false);
    // A new draw may happen to repeat the old pair, so one change within 20 rounds is enough.
    changed |= gm.FormaCorrecta() != forma || gm.ColorCorrecto() != color;
  }
  EXPECT_TRUE(changed);
}

TEST_F(KelvoraManagerTest, ResultSlotsAreReadOnce) {
  KelvoraManager& gm = Start();
  gm.GuardarPuntuacion(ResultadoEscena::Puntos(37));
  gm.GuardarEstrellas(4);
  EXPECT_EQ(gm.LeerPuntuacion().Numero(), 37);
  // Reading empties the slot: the points go back to -1, no result, and the stars below to 0.
  EXPECT_EQ(gm.LeerPuntuacion().Numero(), -1);
  EXPECT_EQ(gm.LeerEstrellas(), 4);
  EXPECT_EQ(gm.LeerEstrellas(), 0);
}

TEST(ResultadoEscenaTest, OldNumbersBecomePointsOrNamedReturnsAndBadOnesAreLogged) {
  using R = ResultadoEscena::Regreso;
  struct Caso {
    int numero;
    ResultadoEscena esperado;
    bool aviso;
  };
  // Zero and above are points, -1 to -4 name a way back, and any lower number such as -9 becomes
  // Ninguno with a warning.
  for (const Caso& c : {Caso{7, ResultadoEscena::Puntos(7), false}, Caso{0, ResultadoEscena::Puntos(0), false},
                        Caso{-1, R::Ninguno, false}, Caso{-2, R::Bosque, false}, Caso{-3, R::BrujaCompleta, false},
                        Caso{-4, R::BrujaReiniciada, false}, Caso{-9, R::Ninguno, true}}) {
    SCOPED_TRACE(c.numero);
    LogCapture log;
    const ResultadoEscena r = ResultadoEscena::DeNumero(c.numero);
    EXPECT_EQ(r, c.esperado);
    EXPECT_EQ(r.SonPuntos(), c.numero >= 0);
    // The comparison works both ways, so a known number must not log the warning.
    EXPECT_EQ(log.Contains(kelvora::platform::LogLevel::Warning, "unknown handover value"), c.aviso);
  }
  LogCapture log;
  // Puntos raises -3 to 0, while DeNumero turns the same number into BrujaCompleta. Without that
  // limit a wrong score would be taken for a named return.
  const ResultadoEscena negativos = ResultadoEscena::Puntos(-3);
  EXPECT_TRUE(negativos.SonPuntos()) << "points never turn into a way back";
  EXPECT_EQ(negativos.puntos(), 0);
  EXPECT_TRUE(log.Contains(kelvora::platform::LogLevel::Warning, "-3 points"));
}

TEST_F(KelvoraManagerTest, CharacterIsClampedAndSavedOnlyWhenChosen) {
  KelvoraManager& gm = Start();
  // Characters run from 0 to 3: 7 is held at 3 and -2 at 0.
  gm.SetPersonajeMinijuego(7);
  EXPECT_EQ(gm.GetPersonaje(false), 3);
  gm.SetPersonajeMinijuego(-2);
  EXPECT_EQ(gm.GetPersonaje(false), 0);
  gm.SetPersonajeMinijuego(1);
  // The minigame setter changes only the manager's current character; the saved one is still the
  // default 0.
  EXPECT_EQ(DataManager::GetPersonaje(), 0);
  gm.SetPersonaje(2);
  gm.SetPersonajeMinijuego(0);
  // With true the saved choice 2 comes back in place of the minigame's 0.
  EXPECT_EQ(gm.GetPersonaje(true), 2);
  // Indices outside the table still get an answer: 0 below it and 600 for 9.
  EXPECT_EQ(gm.GetEstrellasNecesarias(-1), 0);
  EXPECT_EQ(gm.GetEstrellasNecesarias(2), 100);
  EXPECT_EQ(gm.GetEstrellasNecesarias(9), 600);
  gm.Edad(5);
  EXPECT_EQ(DataManager::Edad(), 5);
  EXPECT_EQ(gm.Edad(), 5);
}

TEST_F(KelvoraManagerTest, InterstitialComesEveryThirdRead) {
  KelvoraManager& gm = Start();
  std::vector<bool> reads;
  for (int i = 0; i < 6; ++i) reads.push_back(gm.MostrarIntersticial());
  // Yes comes at the second and fifth read: a period of three that starts one read early. Each
  // call moves the count, so an extra call would shift the rhythm.
  EXPECT_EQ(reads, (std::vector<bool>{false, true, false, false, true, false}));
}

TEST_F(KelvoraManagerTest, OtherColourIsNeverTheTargetAndFavoursTheNextOne) {
  KelvoraManager& gm = Start();
  Random::SeedForTests(17);
  gm.SetObjetivo(gm.FormaCorrecta(), 2);
  std::map<int, int> seen;
  const auto& colores = gm.DefinicionColores();
  for (int i = 0; i < 7000; ++i) {
    const auto c = gm.ObtenerColor(false);
    // The manager returns a colour, not an index, so the index is found by comparing with the
    // table, whose entries all differ.
    for (int k = 0; k < 8; ++k)
      if (colores[k]._color == c) ++seen[k];
  }
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[7], 0);
  // With target 2 the next colour is 3, which must come about twice as often as colour 0. The
  // tolerance of 0.3 leaves room for chance.
  EXPECT_NEAR(static_cast<double>(seen[3]) / seen[0], 2.0, 0.3);
  EXPECT_EQ(gm.ObtenerColor(true), colores[2]._color);
  EXPECT_EQ(gm.ObtenerColorN(40), colores[7]._color);
}

TEST_F(KelvoraManagerTest, PicturesForExercises) {
  KelvoraManager& gm = Start();
  gm.SetTipoPuzle(1);
  DataManager::SetModo(0, true);
  gm.SetObjetivo(5, gm.ColorCorrecto());
  // The second argument is the number of pieces in the cut and the third the piece, counted from
  // 0; one piece means the whole picture.
  EXPECT_EQ(gm.ObtenerForma(true, 1, 0), "formas/rombo");
  EXPECT_EQ(gm.ObtenerForma(true, 4, 3), "piezas/rombo-4-3");
  EXPECT_EQ(gm.ObtenerForma(true, 6, 5), "piezas/rombo-6-5");
  EXPECT_EQ(gm.ObtenerForma(true, 3, 0), "");
  EXPECT_EQ(gm.ObtenerForma(true, 2, 2), "");  // no third piece in a two-piece cut
  // With false a wrong shape is drawn at random, so it takes many tries to show that the target
  // never slips in.
  for (int i = 0; i < 200; ++i) ASSERT_NE(gm.ObtenerForma(false, 1, 0), "formas/rombo");
  // Indices are held inside the table: 99 gives the last shape and -3 the first animal. The two
  // flags choose animals or numbers.
  EXPECT_EQ(gm.ObtenerFormaN(99, false, false), "formas/pentagono");
  EXPECT_EQ(gm.ObtenerFormaN(-3, true, false), "animales/gato");
  EXPECT_EQ(gm.ObtenerFormaN(2, false, true), "numeros/2");
  EXPECT_EQ(gm.ObtenerNombreForma(), "Rombo");

  gm.SetTipoPuzle(4);
  gm.SetObjetivo(3, gm.ColorCorrecto());
  EXPECT_EQ(gm.ObtenerForma(true, 4, 0), "numeros/3");  // numbers ignore the puzzle
  EXPECT_EQ(gm.ObtenerNombreNumero(), "Tres");
  gm.SetObjetivo(9, gm.ColorCorrecto());
  LogCapture log;
  // Target 9 is beyond the five numbers. The picture falls back to the first one with a log entry,
  // while the name below comes back empty.
  EXPECT_EQ(gm.ObtenerForma(true, 1, 0), "numeros/0");
  EXPECT_TRUE(log.Contains("Forma numero equivocada"));
  EXPECT_EQ(gm.ObtenerNombreNumero(), "");
  gm.SetObjetivo(gm.FormaCorrecta(), 7);
  EXPECT_EQ(gm.ObtenerNombreColor(), "Marrón");
}

TEST_F(KelvoraManagerTest, EmptyTablesGiveNoPictureInsteadOfFailing) {
  engine->RegisterScene("sinTablas", [](Scene& s) {
    KelvoraManagerDef def;
    DefinicionesJuego::Asignar(def);
    // The definition is filled first and then thinned, so just these four tables are empty and the
    // rest works as usual.
    def.DefinicionFormas.clear();
    def.DefinicionNumeros.clear();
    def.DefinicionColores.clear();
    def.Piezas4.clear();
    s.CreateObject("GameManager").AddComponent<KelvoraManager>(std::move(def));
  });
  engine->LoadSceneNow("sinTablas");
  ASSERT_NE(KelvoraManager::Instance(), nullptr);
  KelvoraManager& gm = *KelvoraManager::Instance();
  EXPECT_EQ(gm.ObtenerFormaN(0, false, false), "");
  EXPECT_EQ(gm.ObtenerForma(false, 1, 0), "");
  EXPECT_EQ(gm.ObtenerForma(true, 4, 0), "");
  // With no colour to draw from, white is returned.
  EXPECT_EQ(gm.ObtenerColor(false), kelvora::platform::Color::White());
  EXPECT_EQ(gm.ObtenerNombreColor(), "");
  // Kind 4 is needed to reach the empty table of numbers; until here the shapes were asked.
  gm.SetTipoPuzle(4);
  EXPECT_EQ(gm.ObtenerForma(false, 1, 0), "");
}

TEST_F(KelvoraManagerTest, LocksFollowTheCompletedMinigames) {
  KelvoraManager& gm = Start();
  DataManager::SetMinijuego(2, true, true);
  gm.ComprobarBloqueos();
  // Character 0 is open although no minigame was finished for it; character 2 is open because
  // minigame 2 was.
  EXPECT_FALSE(DataManager::GetBloqueoPersonaje(0));
  EXPECT_TRUE(DataManager::GetBloqueoPersonaje(1));
  EXPECT_FALSE(DataManager::GetBloqueoPersonaje(2));
  EXPECT_TRUE(DataManager::GetBloqueoPersonaje(3));
  // Witches and zones are all open after the check, although just one minigame is complete.
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(DataManager::GetBloqueoBruja(n));
  for (int n = 0; n <= 6; ++n) EXPECT_FALSE(DataManager::GetBloqueoZonaDidactica(n));
}

TEST_F(KelvoraManagerTest, LanguageWithoutAndWithALocalizationStore) {
  DataManager::SetIdioma("fr");
  KelvoraManager& gm = Start();
  // Without a store there is nothing to switch, and the saved choice is kept.
  gm.SeleccionarIdioma("jp");
  // "es" is what the manager answers while no store is connected to name a language.
  EXPECT_EQ(gm.Idioma(), "es");
  EXPECT_EQ(DataManager::GetIdioma(), "fr");
  EXPECT_EQ(gm.ObtenerFuente(), "");

  std::string current = "es", loadedPath;
  KelvoraManager::CargarCadenas.Connect([&](const std::string& p) { loadedPath = p; });
  KelvoraManager::IdiomaLocalizacion.Connect([&] { return current; });
  KelvoraManager::CambiarIdiomaLocalizacion.Connect([&](const std::string& c) {
    // The store refuses "zz" and keeps its language. The manager may save a choice only after the
    // switch has really happened, so "de" stays saved.
    if (c != "zz") current = c;
  });
  gm.SeleccionarIdioma("de");
  EXPECT_EQ(current, "de");
  EXPECT_EQ(DataManager::GetIdioma(), "de");
  gm.SeleccionarIdioma("zz");
  EXPECT_EQ(DataManager::GetIdioma(), "de");
  EXPECT_EQ(gm.ObtenerFuente(), "Comfortaa:weight=bold:lang=de");
  gm.SeleccionarIdioma("jp");
  EXPECT_EQ(gm.ObtenerFuente(), "Noto Sans CJK JP:weight=bold:lang=ja");
}

TEST_F(KelvoraManagerTest, ObjectiveFollowsTheMode) {
  kelvora::ContenedorGrupos c;
  c.ObjetivoFacil = 20;
  c.ObjetivoNormal = 30;
  EXPECT_EQ(c.Objetivo(), 0);  // no game manager yet
  Start();
  // The same object answers 20 and then 30, so the mode is looked up at each call and not kept
  // from loading.
  EXPECT_EQ(c.Objetivo(), 20);
  DataManager::SetModo(1, true);
  EXPECT_EQ(c.Objetivo(), 30);
}

TEST_F(KelvoraManagerTest, ZoneChoiceDrawsATargetOfItsKind) {
  KelvoraManager& gm = Start();
  Random::SeedForTests(8);
  gm.SetZonaDidactica(true, 4, 6);
  EXPECT_TRUE(gm.GetZonaDidactica());
  EXPECT_EQ(gm.GetTipoPuzle(), 4);
  EXPECT_EQ(gm.GetPiezasZonaDidactica(), 6);
  // Kind 4 has only indices 0 to 4, so a target must be drawn for the new kind at once; one left
  // from the eight shapes could be higher.
  EXPECT_LE(gm.FormaCorrecta(), 4);
  gm.SetZonaDidactica(false, 2, 0);
  EXPECT_EQ(gm.GetTipoPuzle(), 4);  // leaving keeps the kind
  EXPECT_EQ(gm.GetPuzzleDesdeZonaDidactica(), 2);
  // The saved kind is set to 3 while the manager holds 4. Advancing starts from the saved one and
  // gives 4; starting from 4 it would give 1.
  DataManager::Guardar("TipoPuzle", 3);
  gm.AvanzarTipoPuzle();
  EXPECT_EQ(gm.GetTipoPuzle(), 4);
}

// ---- Manager: the zone scenes' loaders ----

class ZoneScreen : public kelvora::Manager {};

TEST_F(KelvoraManagerTest, ZoneLoadersReturnToTheHubOrTheMenu) {
  KelvoraManager& gm = Start();
  int requests = 0;
  kelvora::Manager::PedirIntersticial.Connect([&](bool now) {
    EXPECT_TRUE(now);
    ++requests;
  });
  // Runs a loader on a fresh zone screen of the active scene; returns the scene it loaded.
  auto run = [&](const char* op) {
    // A fresh screen is needed for each run, since the previous one goes away with its scene.
    auto& screen = engine->activeScene().CreateObject("Screen").AddComponent<ZoneScreen>();
    loaded.clear();
    gm.GuardarPuntuacion(ResultadoEscena::Puntos(12));
    gm.GuardarEstrellas(3);
    // This leaves a call pending for 5 s, so the check after the loader can tell that it was
    // cancelled.
    screen.Invoke("_cargarMenu", 5.f);
    EXPECT_TRUE(screen.CallOperation(op));
    EXPECT_FALSE(screen.IsInvoking()) << "pending calls must go with the scene change";
    // The loader only asks for the scene; the next step carries out the change and fills loaded.
    engine->Step(0.02f);
    return loaded.empty() ? std::string() : loaded.back();
  };
  gm.SetZonaDidactica(false, 1, 0);
  EXPECT_EQ(run("_cargarMenu"), "Menu");
  // Going to the menu clears the 12 points and 3 stars saved by run, whereas the way to Gameplay
  // below keeps them.
  EXPECT_EQ(gm.puntuacion().Numero(), 0);
  EXPECT_EQ(gm.estrellas(), 0);
  EXPECT_EQ(run("_cargarGameplay"), "Gameplay");
  EXPECT_EQ(gm.puntuacion().Numero(), 12);

  gm.SetZonaDidactica(true, 2, 4);
  EXPECT_EQ(run("_cargarMenu"), "ZonaDidactica");
  EXPECT_EQ(run("_cargarGameplay"), "ZonaDidactica");
  // This was the first read of the interstitial rhythm, which says no; the second one below says
  // yes. The menu loader and the runs outside the zone have not moved the count.
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(run("_cargarGameplay"), "ZonaDidactica");
  EXPECT_EQ(requests, 1);
  kelvora::Manager::PedirIntersticial.Disconnect();
  LogCapture log;
  // Three runs cover one whole period, so a yes falls among them and meets the missing listener.
  run("_cargarGameplay");
  run("_cargarGameplay");
  run("_cargarGameplay");
  EXPECT_TRUE(log.Contains("interstitial skipped"));
}

}  // namespace
