// SPDX-License-Identifier: GPL-3.0-or-later
// The zone's four scenes played through their real objects, touches and animations.
#include <cmath>

#include "ZonaFixture.h"
#include "language/MusicManager.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TouchAreas.h"
#include "zone/ArrastreForma.h"
#include "zone/ArrastreFormaDidactico3.h"
#include "zone/BotonZonaDidactica.h"
#include "zone/Didactico3Manager.h"
#include "zone/DidacticoManager.h"
#include "zone/PuzzleManager.h"
#include "zone/TileController.h"
#include "zone/ZonaDidacticaManager.h"

namespace kelvora::testing {
namespace {
using platform::LogCapture;
using platform::TouchPhase;
using platform::Vector3;

// Drives the four zone scenes frame by frame and reads the outcome from their managers, the last
// exercise result and the saved levels. The usual path is to open a scene with Abrir, let some
// time pass, then feed touches, mouse or keys, or hand play to the bot, and step until a condition
// holds. Loops over cases call Motor again, so no case inherits the engine or saved levels of the
// one before. Managers are looked up after Abrir, because their objects belong to the opened
// scene.
struct Ejercicio {
  const char* escena;
  int tipo;
};

// ---------------------------------------------------------------- whole runs

TEST_F(ZonaTest, AutoplayCompletesEveryKindAndGoesBackToTheHub) {
  // Kinds 3 and 4 appear under both Didactico2 and Didactico3, so a kind names an exercise only
  // together with its scene.
  for (Ejercicio e : {Ejercicio{"Didactico", 1}, Ejercicio{"Didactico2", 2}, Ejercicio{"Didactico2", 3}, Ejercicio{"Didactico2", 4},
                      Ejercicio{"Didactico3", 3}, Ejercicio{"Didactico3", 4}, Ejercicio{"Didactico3", 5}}) {
    SCOPED_TRACE(std::string(e.escena) + " kind " + std::to_string(e.tipo));
    Motor(1920, 1080);
    Abrir(e.escena, e.tipo);
    ConBot();
    // Waits until the run has left the exercise, not just until it is solved, because the checks
    // below need the hub to be the active scene.
    ASSERT_TRUE(Hasta([] { return ZoneRunLeft(); }, 60));
    EXPECT_TRUE(ResultadoEjercicio::Ultimo().resuelto);
    EXPECT_EQ(ResultadoEjercicio::Ultimo().tipo, e.tipo);
    EXPECT_EQ(Escena(), "ZonaDidactica");
    EXPECT_NE(ZoneResultJson(1).find("\"result\":\"completed\""), std::string::npos);
  }
}

TEST_F(ZonaTest, SavedSumAndSubtractionLevelsFollowTheRunsMistakes) {
  struct Caso {
    // Rows with three values start from level 2. Saved level 100 is played as 3, so one error
    // keeps 3 and two give 2; -5 is played as 1, so a run without errors gives 2.
    int tipo, errores, esperado, guardado = 2;
  };
  // No mistake raises the level, one leaves it, two lower it; series never change it. A saved
  // level out of 1..3 is played as the nearest one, and that is the level stored and stepped from.
  for (Caso c : {Caso{3, 0, 3}, Caso{3, 1, 2}, Caso{3, 2, 1}, Caso{4, 0, 3}, Caso{4, 1, 2}, Caso{4, 2, 1}, Caso{5, 2, 2},
                 Caso{3, 1, 3, 100}, Caso{3, 2, 2, 100}, Caso{4, 2, 2, 100}, Caso{4, 0, 2, -5}, Caso{3, 1, 1, 0}}) {
    SCOPED_TRACE("kind " + std::to_string(c.tipo) + ", " + std::to_string(c.errores) + " errors, from level " +
                 std::to_string(c.guardado));
    Motor(1920, 1080);
    // Stored before Abrir, so the scene starts from them. Both keys get the same value; for kind 5
    // both must still hold it at the end, the sum level through esperado and the subtraction level
    // through guardado.
    DataManager::Guardar("NivelSuma", c.guardado);
    DataManager::Guardar("NivelResta", c.guardado);
    Abrir("Didactico3", c.tipo, 1);
    // Set before the bot is switched on, and set in each row, zero included, because the value is
    // static and not tied to the engine that Motor renews.
    ZonaDidacticaBot::ErroresPlaneados = c.errores;
    ConBot();
    ASSERT_TRUE(Hasta([] { return ResultadoEjercicio::Ultimo().resuelto; }, 60));
    // Confirms that the bot made the planned mistakes; without this the level check below could
    // pass or fail for the wrong reason.
    EXPECT_EQ(ResultadoEjercicio::Ultimo().errores, c.errores);
    EXPECT_EQ(c.tipo == 4 ? DataManager::GetNivelResta() : DataManager::GetNivelSuma(), c.esperado);
    if (c.tipo == 5) {
      EXPECT_EQ(DataManager::GetNivelResta(), c.guardado);
    }
    // The fourth answer schedules no fifth exercise.
    auto* d3 = Controlador<Didactico3Manager>("Didactico3Manager");
    EXPECT_FALSE(d3->IsInvoking("NuevoEjercicio"));
  }
}

// ---------------------------------------------------------------- bad input

TEST_F(ZonaTest, BadDifficultyKindOrSavedLevelIsLoggedAndStillPlaysToTheEnd) {
  struct Caso {
    const char* escena;
    int tipo;
    int dificultad;
    int nivelGuardado;
    const char* linea;
  };
  // Each row breaks one input and names the log line expected for it: difficulty -1 or 9, kind 9
  // or -3, saved level 0, 4 or -5.
  for (Caso c : {Caso{"Didactico2", 2, -1, 1, "dificultadpuzle -1"}, Caso{"Didactico3", 3, 9, 1, "dificultadpuzle 9"},
                 Caso{"Didactico3", 9, 0, 1, "exercise kind 9"}, Caso{"Didactico2", 0 - 3, 0, 1, "exercise kind -3"},
                 Caso{"Didactico3", 3, 0, 0, "saved NivelSuma 0"}, Caso{"Didactico3", 3, 0, 4, "saved NivelSuma 4"},
                 Caso{"Didactico3", 4, 0, -5, "saved NivelResta -5"}}) {
    SCOPED_TRACE(c.linea);
    Motor(1920, 1080);
    DataManager::Guardar("NivelSuma", c.nivelGuardado);
    DataManager::Guardar("NivelResta", c.nivelGuardado);
    // Created before Abrir, so it also catches what is logged while the scene starts. The count of
    // exactly one further down fails both on silence and on a message repeated in each exercise.
    LogCapture log;
    const int dificultad = c.dificultad;
    // Runs when the scene loads, since the game manager does not exist before Abrir. The level
    // definition is copied, changed and handed back whole.
    Abrir(c.escena, c.tipo, 1, [dificultad](KelvoraManager& gm) {
      ContenedorGrupos nivel = *gm.DefinicionNivel();
      nivel.DificultadPuzle = dificultad;
      gm.SetDefinicionNivel(std::move(nivel));
    });
    ConBot();
    ASSERT_TRUE(Hasta([] { return ZoneRunLeft(); }, 60));
    EXPECT_TRUE(ResultadoEjercicio::Ultimo().resuelto);
    EXPECT_EQ(log.Count(c.linea), 1);
    // The run's own saved level is back in range (the other one is not this run's to mend).
    const int nivel = c.tipo == 4 ? DataManager::GetNivelResta() : DataManager::GetNivelSuma();
    EXPECT_GE(nivel, 1);
    EXPECT_LE(nivel, 3);
  }
}

TEST_F(ZonaTest, TilesFromTheMenuTakeTheirCountFromTheLevelFile) {
  struct Caso {
    int modo, dificultad, piezas;
  };
  // The count grows with mode and with difficulty: difficulty 2 gives 4 tiles in mode 0 but 6 in
  // mode 1, and in mode 0 difficulty 0 gives 2 and difficulty 3 gives 6.
  for (Caso c : {Caso{0, 2, 4}, Caso{1, 2, 6}, Caso{0, 3, 6}, Caso{0, 0, 2}}) {
    Motor(1920, 1080);
    Abrir("Didactico", 1, c.modo, [c](KelvoraManager& gm) {
      // Marks the exercise as not opened from the hub, so that DificultadPuzle decides the number
      // of tiles.
      gm.SetZonaDidactica(false, 1, 0);
      ContenedorGrupos nivel = *gm.DefinicionNivel();
      nivel.DificultadPuzle = c.dificultad;
      gm.SetDefinicionNivel(std::move(nivel));
    });
    Pasos(3);
    auto* dm = Controlador<DidacticoManager>("DidacticoManager");
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->_piezasPuzzle, c.piezas) << "mode " << c.modo << " difficulty " << c.dificultad;
    // The announced count and the tiles really in play are checked separately, since the exercise
    // needs both to agree.
    EXPECT_EQ(static_cast<int>(dm->TilesEnJuego().size()), c.piezas);
  }
}

// ---------------------------------------------------------------- tiles

TEST_F(ZonaTest, TileTurnsOneQuarterPerAcceptedTapAndCountsOnlyWhenRight) {
  Abrir("Didactico", 1);
  Segundos(1.8f);
  auto* dm = Controlador<DidacticoManager>("DidacticoManager");
  ASSERT_NE(dm, nullptr);
  TileController* t = dm->TilesEnJuego().front();
  EXPECT_NE(t->angulo(), 0.f) << "a tile never starts right";
  const Vector3 p = t->transform().position();
  // Two taps in a row while it turns: one quarter only.
  const float antes = t->angulo();
  // The second tap uses finger 1, which makes it a touch of its own rather than a repeat of finger
  // 0, and it lands while the first turn is still running.
  Tocar(p);
  Tocar(p, 1);
  ASSERT_TRUE(Hasta([t] { return !t->girando(); }, 3));
  // Folding by 360 lets a turn that starts at 270 compare as 0 whether the tile reports 360 or 0.
  // The comparison is exact, so a finished turn must land on the quarter itself.
  EXPECT_EQ(std::fmod(t->angulo() + 0.f, 360.f), std::fmod(antes + 90, 360.f));
  // A tile that started at 90 stands at 180 here and needs two more taps; one that started at 270
  // is already right and skips the loop.
  while (!t->correcta()) {
    Tocar(p);
    ASSERT_TRUE(Hasta([t] { return !t->girando(); }, 3));
  }
  EXPECT_EQ(dm->_piezasCorrectas, 1);
  // Turning a right tile away lowers the count at once; it comes back only after a full turn.
  Tocar(p);
  EXPECT_EQ(dm->_piezasCorrectas, 0);
  // The tap above was the first quarter and these three complete the circle. The count is read at
  // rest 90, 180 and 270 degrees past the right position, and waiting first matters because a tap
  // on a turning tile is ignored.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Hasta([t] { return !t->girando(); }, 3));
    EXPECT_EQ(dm->_piezasCorrectas, 0);
    Tocar(p);
  }
  ASSERT_TRUE(Hasta([t] { return !t->girando(); }, 3));
  EXPECT_EQ(dm->_piezasCorrectas, 1);
}

// ---------------------------------------------------------------- dragging

TEST_F(ZonaTest, PieceLetGoOnAWrongSlotWaitsTwoSecondsThenFliesHome) {
  Abrir("Didactico2", 2);
  Segundos(1.6f);
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  ArrastreForma* pieza = pm->Pieza(0);
  const Vector3 casa = pieza->transform().position();
  // Piece and slot share an index, as the mouse test shows with piece 3 and slot 3, so slot 2 is a
  // wrong one for piece 0.
  const Vector3 otro = pm->Elementos()[2].Elemento->transform().position();
  Arrastrar(0, casa, otro);
  EXPECT_LT(Vector3::Distance(pieza->transform().position(), otro), 0.2f);
  // 1.8 s is just short of the two-second wait; the 1.2 s added afterwards make 3 s, which leaves
  // about one second for the flight home.
  Segundos(1.8f);
  EXPECT_LT(Vector3::Distance(pieza->transform().position(), otro), 0.2f) << "left too early";
  Segundos(1.2f);
  EXPECT_LT(platform::Vector2::Distance(pieza->transform().position().xy(), casa.xy()), 0.02f);
  EXPECT_EQ(pm->PiezasColocadas(), 0);
  EXPECT_EQ(pm->Fallos(), 1);

  // Held still under the finger it stays, however long.
  Arrastrar(0, casa, otro, false);
  // Longer than the two-second wait, so a timer that started before the finger was lifted would
  // show up as a moved piece.
  Segundos(3);
  EXPECT_LT(Vector3::Distance(pieza->transform().position(), otro), 0.2f);
  Dedo(0, TouchPhase::Ended, otro);
  Pasos(2);
}

TEST_F(ZonaTest, TwoFingersDragTwoPiecesAndASecondFingerDoesNotStealOne) {
  Abrir("Didactico2", 2);
  Segundos(1.6f);
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  ArrastreForma* a = pm->Pieza(1);
  ArrastreForma* b = pm->Pieza(2);
  // Read before any touch, because the drags move the pieces and the checks at the end measure
  // from these starting points.
  const Vector3 pa = a->transform().position(), pb = b->transform().position();
  // Both fingers come down before a frame is stepped, so the scene meets the two touches together.
  Dedo(0, TouchPhase::Began, pa);
  Dedo(1, TouchPhase::Began, pb);
  Pasos(2);
  // A third finger on the piece that finger 0 holds does nothing to it.
  Dedo(2, TouchPhase::Began, pa);
  Pasos(2);
  EXPECT_EQ(a->dedo(), 0);
  EXPECT_EQ(b->dedo(), 1);
  Dedo(0, TouchPhase::Moved, pa + Vector3{0, -1.2f, 0});
  Dedo(1, TouchPhase::Moved, pb + Vector3{0.5f, 0.4f, 0});
  Dedo(2, TouchPhase::Moved, pa + Vector3{3, 0, 0});
  Pasos(2);
  EXPECT_NEAR(a->transform().position().y, pa.y - 1.2f, 0.05f);
  // Finger 2 moved 3 units sideways and finger 0 none, so an unchanged x shows that the piece
  // still follows finger 0.
  EXPECT_NEAR(a->transform().position().x, pa.x, 0.05f);
  EXPECT_NEAR(b->transform().position().x, pb.x + 0.5f, 0.05f);
  for (int id : {0, 1, 2}) Dedo(id, TouchPhase::Ended, {});
  Pasos(2);
}

TEST_F(ZonaTest, ADraggedPieceStaysInsideTheScreenMargins) {
  Abrir("Didactico2", 2);
  Segundos(1.6f);
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  ArrastreForma* pieza = pm->Pieza(0);
  const Vector3 casa = pieza->transform().position();
  Dedo(0, TouchPhase::Began, casa);
  Pasos(2);
  // Fed as raw screen positions, because the points lie outside the screen. y grows upwards: 5000
  // is held at the height minus the top margin, and -500 at the side margin.
  platform::Input::FeedTouch(0, TouchPhase::Moved, {-500, 5000});
  Pasos(2);
  EXPECT_EQ(pieza->posicion_raton_x, ArrastrePieza::kMargenLados);
  EXPECT_EQ(pieza->posicion_raton_y, platform::Input::ScreenHeight() - ArrastrePieza::kMargenArriba);
  // The opposite corner, so that all four margins are covered by two moves.
  platform::Input::FeedTouch(0, TouchPhase::Moved, {5000, -10});
  Pasos(2);
  EXPECT_EQ(pieza->posicion_raton_x, platform::Input::ScreenWidth() - ArrastrePieza::kMargenLados);
  EXPECT_EQ(pieza->posicion_raton_y, ArrastrePieza::kMargenAbajo);
  Dedo(0, TouchPhase::Ended, casa);
  Pasos(2);
}

TEST_F(ZonaTest, AWrongAnswerRestsOnTheBoxWithTheErrorIconThenGoesHomeCountingOnce) {
  Abrir("Didactico3", 3);
  Segundos(1.6f);
  auto* d3 = Controlador<Didactico3Manager>("Didactico3Manager");
  ArrastreFormaDidactico3* mala = d3->Pieza(1);
  const Vector3 casa = mala->transform().position();
  const Vector3 caja = d3->ResultadosEnUso()[1].Puzzle->transform().position();
  Arrastrar(0, casa, caja);
  auto* icono = platform::Object::Find("IconoError")->GetComponent<platform::SpriteRenderer>();
  EXPECT_TRUE(icono->enabled());
  // Half a second after the drop the piece still rests on the box; 1.5 s later, two seconds in
  // all, it must be home and the icon gone.
  Segundos(0.5f);
  EXPECT_LT(platform::Vector2::Distance(mala->transform().position().xy(), caja.xy()), 0.05f);
  EXPECT_EQ(d3->Fallos(), 1);
  Segundos(1.5f);
  EXPECT_FALSE(icono->enabled());
  EXPECT_LT(platform::Vector2::Distance(mala->transform().position().xy(), casa.xy()), 0.02f);
  // Read a second time because the flight home must not add a mistake to the one counted at the
  // drop.
  EXPECT_EQ(d3->Fallos(), 1);
  EXPECT_TRUE(d3->fallo());
  EXPECT_EQ(d3->PiezasColocadas(), 0);
}

// ---------------------------------------------------------------- hub

TEST_F(ZonaTest, HubEntriesLeadToTheirSceneWithTheirKind) {
  struct Caso {
    const char* entrada;
    const char* escena;
    int tipo;
  };
  for (Caso c : {Caso{"PuzzleNumeros", "Didactico2", 4}, Caso{"PuzzleRestar", "Didactico3", 4}, Caso{"PuzzleContar", "Didactico3", 5},
                 Caso{"RompecabezasDificil", "Didactico", 1}}) {
    SCOPED_TRACE(c.entrada);
    Motor(1920, 1080);
    Abrir("ZonaDidactica");
    Pasos(2);
    auto* zm = Controlador<ZonaDidacticaManager>("ZonaDidacticaManager");
    ASSERT_TRUE(zm->EntradaMenu(c.entrada));
    // The entry is accepted at once but the scene changes some frames later, so the test steps
    // until the new scene is active.
    ASSERT_TRUE(Hasta([&] { return Escena() == c.escena; }, 3));
    EXPECT_EQ(KelvoraManager::Instance()->GetPuzzleDesdeZonaDidactica(), c.tipo);
    EXPECT_TRUE(KelvoraManager::Instance()->GetZonaDidactica());
    // Entering from the hub leaves -2 here, as the hub's own back button does, while the back key
    // inside an exercise leaves 0.
    EXPECT_EQ(KelvoraManager::Instance()->puntuacion().Numero(), -2);
    Pasos(3);
    EXPECT_EQ(ResultadoEjercicio::Ultimo().tipo, c.tipo);
  }
}

TEST_F(ZonaTest, HubRefusesUnknownEntriesAndItsBackButtonLeavesForTheForest) {
  Abrir("ZonaDidactica");
  Segundos(1.3f);
  auto* zm = Controlador<ZonaDidacticaManager>("ZonaDidacticaManager");
  EXPECT_FALSE(zm->EntradaMenu("Ajedrez"));
  EXPECT_EQ(Escena(), "ZonaDidactica");
  // A touch on the exercise button shrinks it for a moment.
  platform::Object* boton = platform::Object::Find("PuzzleFormas");
  // The shrink is measured against the button's own scale, read before the touch: a scale of 0.5
  // would become 0.35.
  const float escala = boton->transform().localScale().x;
  Dedo(0, TouchPhase::Began, boton->transform().position());
  Pasos(2);
  EXPECT_NEAR(boton->transform().localScale().x, escala * 0.7f, 1e-4f);
  // No wait follows the release, so the tap on the back button comes before the chosen exercise
  // can open.
  Dedo(0, TouchPhase::Ended, boton->transform().position());
  // Back during the closing animation still leaves for the forest, not for the exercise.
  Tocar(platform::Object::Find("BotonAtras")->transform().position());
  ASSERT_TRUE(Hasta([&] { return Escena() == "Menu"; }, 3));
  EXPECT_EQ(KelvoraManager::Instance()->puntuacion().Numero(), -2);
}

TEST_F(ZonaTest, ZoneScenesWithoutTheGameManagerGoToTheStartUpScene) {
  for (const char* escena : {"ZonaDidactica", "Didactico", "Didactico2", "Didactico3"}) {
    Motor(1920, 1080);
    // Loads the scene directly instead of through StartZoneScene, so the start-up scene that
    // creates the game manager has not run.
    engine_->LoadSceneNow(escena);
    Pasos(3);
    EXPECT_EQ(Escena(), "company") << escena;
  }
}

// ---------------------------------------------------------------- touch targets

TEST_F(ZonaTest, EveryTouchTargetIsAtLeastFourAndAHalfPercentOfTheScreenWidth) {
  struct Pantalla {
    int w, h;
  };
  for (Pantalla p : {Pantalla{1920, 1080}, Pantalla{1440, 1080}, Pantalla{2400, 1080}}) {
    for (Ejercicio e : {Ejercicio{"ZonaDidactica", 0}, Ejercicio{"Didactico", 1}, Ejercicio{"Didactico2", 2},
                        Ejercicio{"Didactico2", 4}, Ejercicio{"Didactico3", 3}, Ejercicio{"Didactico3", 5}}) {
      SCOPED_TRACE(std::string(e.escena) + " at " + std::to_string(p.w) + "x" + std::to_string(p.h));
      Motor(p.w, p.h);
      platform::Input::SetScreenSize(static_cast<float>(p.w), static_cast<float>(p.h));
      // Six pieces is the largest count the tile test expects; more tiles on one screen leave less
      // room for each.
      Abrir(e.escena, e.tipo, 1, [](KelvoraManager& gm) { gm.SetPiezasZonaDidactica(6); });
      Segundos(2);
      const auto areas = platform::CollectTouchAreas();
      // An empty list would pass the size loop without checking anything, so a minimum number of
      // areas is required first.
      EXPECT_GE(areas.size(), 3u);
      for (const platform::TouchArea& a : areas) {
        // Height is held to the width's limit too: 86.4 pixels on the 1920 screen, 64.8 on the
        // 1440 one and 108 on the 2400 one.
        EXPECT_GE(a.w, 0.045f * static_cast<float>(p.w)) << a.name;
        EXPECT_GE(a.h, 0.045f * static_cast<float>(p.w)) << a.name;
      }
    }
  }
}

}  // namespace
}  // namespace kelvora::testing

namespace kelvora::testing {
namespace {

TEST_F(ZonaTest, TheBackKeyInAnExerciseGoesBackToTheHubEvenAsItEnds) {
  for (bool alFinal : {false, true}) {
    Motor(1920, 1080);
    Abrir("Didactico3", 5);
    if (alFinal) {
      ConBot();
      // Stops as soon as the exercise is solved but before it has returned to the hub by itself,
      // so the key press meets that pending return.
      ASSERT_TRUE(Hasta([] { return ResultadoEjercicio::Ultimo().resuelto; }, 60));
    } else {
      Segundos(0.5f);
    }
    platform::Input::FeedKey(platform::Key::Escape, true);
    // One frame between press and release lets the scene see the key down.
    Pasos(1);
    platform::Input::FeedKey(platform::Key::Escape, false);
    // Waits for any other scene and checks which one afterwards, so a wrong destination is
    // reported by name.
    ASSERT_TRUE(Hasta([&] { return Escena() != "Didactico3"; }, 3)) << (alFinal ? "at the end" : "while playing");
    EXPECT_EQ(Escena(), "ZonaDidactica");
    EXPECT_EQ(KelvoraManager::Instance()->puntuacion().Numero(), 0);
  }
}

}  // namespace
}  // namespace kelvora::testing

#include "platform/render/TextMesh.h"
#include "zone/PuntosCantidad.h"

namespace kelvora::testing {
namespace {

TEST_F(ZonaTest, SumOperandsShowAsManyDotsAsTheirNumberInEveryExercise) {
  Abrir("Didactico3", 3, 1);
  ConBot();
  auto* d3 = Controlador<Didactico3Manager>("Didactico3Manager");
  // Three passes, because each ends by waiting for the next exercise and the fourth answer has
  // none after it.
  for (int ejercicio = 0; ejercicio < 3; ++ejercicio) {
    const int hechas = d3->PiezasColocadas();
    Segundos(0.5f);
    for (size_t i = 0; i < d3->def().Operandos.size(); ++i) {
      // The objects are numbered from 1 and the operands from 0: operand 0 belongs to Puntos1.
      platform::Object* puntos = platform::Object::Find("Puntos" + std::to_string(i + 1));
      ASSERT_NE(puntos, nullptr);
      int activos = 0;
      for (platform::Object* p : puntos->GetComponent<PuntosCantidad>()->Puntos) activos += p->activeSelf() ? 1 : 0;
      // Three sources must agree: the dots switched on, the number written beside them and, below,
      // the term the exercise works with.
      EXPECT_EQ(std::to_string(activos), d3->def().Operandos[i].Cantidad->text());
      EXPECT_EQ(d3->ejercicio().terminos[i], activos);
    }
    // First the bot's answer must be counted, then piece 0 must be takeable again, which shows
    // that the next exercise is laid out.
    ASSERT_TRUE(Hasta([&] { return d3->PiezasColocadas() > hechas; }, 20));
    ASSERT_TRUE(Hasta([&] { return d3->Pieza(0)->activa(); }, 5));
  }
}

}  // namespace
}  // namespace kelvora::testing

namespace kelvora::testing {
namespace {

TEST_F(ZonaTest, TheMouseDragsAPieceIntoItsSlotAndTapsTiles) {
  Abrir("Didactico2", 2);
  Segundos(1.6f);
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  ArrastreForma* pieza = pm->Pieza(3);
  const Vector3 desde = pieza->transform().position();
  const Vector3 hueco = pm->Elementos()[3].Elemento->transform().position();
  // Pantalla turns the world point into the screen position the mouse input takes. The two frames
  // after the press let the piece be picked up before it is moved.
  platform::Input::FeedMouseButton(0, true, Pantalla(desde));
  Pasos(2);
  // Moves in tenths with a frame each, as Arrastrar does for fingers, so the piece follows a path
  // instead of jumping to the slot.
  for (int i = 1; i <= 10; ++i) {
    platform::Input::FeedMouseMove(Pantalla(desde + (hueco - desde) * (static_cast<float>(i) / 10)));
    Pasos(1);
  }
  platform::Input::FeedMouseButton(0, false, Pantalla(hueco));
  Pasos(2);
  EXPECT_EQ(pm->PiezasColocadas(), 1);
  EXPECT_FALSE(pieza->activa()) << "a placed piece can no longer be taken";

  Motor(1920, 1080);
  Abrir("Didactico", 1);
  Segundos(1.8f);
  TileController* t = Controlador<DidacticoManager>("DidacticoManager")->TilesEnJuego().front();
  const float antes = t->angulo();
  // Press and release on the same point, one frame apart, act as a tap and must turn the tile by
  // one quarter.
  platform::Input::FeedMouseButton(0, true, Pantalla(t->transform().position()));
  Pasos(1);
  platform::Input::FeedMouseButton(0, false, Pantalla(t->transform().position()));
  ASSERT_TRUE(Hasta([t] { return !t->girando(); }, 3));
  EXPECT_EQ(std::fmod(t->angulo(), 360.f), std::fmod(antes + 90, 360.f));
}

}  // namespace
}  // namespace kelvora::testing
