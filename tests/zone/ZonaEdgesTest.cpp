// SPDX-License-Identifier: GPL-3.0-or-later
// What a child meets at the edges of the exercises: a finger left on a piece, a drop after the
// answer is in, the back key while pieces lie near their places, and what the animal puzzle says.
#include <algorithm>

#include "ZonaFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "language/Localizator.h"
#include "zone/ArrastreForma.h"
#include "zone/ArrastreFormaDidactico3.h"
#include "zone/Didactico3Manager.h"
#include "zone/PuzzleManager.h"

namespace kelvora::testing {
namespace {
using platform::AudioEvent;
using platform::TouchPhase;
using platform::Vector3;

// Helpers shared by the edge tests. The controller is looked up anew on every call, so no pointer
// outlives a scene change, and d3() can be null once the exercise scene has gone.
class ZonaEdgesTest : public ZonaTest {
protected:
  Didactico3Manager* d3() { return Controlador<Didactico3Manager>("Didactico3Manager"); }
  /// Drags the present exercise's answer onto its box and lifts the finger.
  void Responder() {
    // A fatal assertion here only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(d3(), nullptr) << "the exercise scene has gone";
    // Piece 0 is the answer. Waiting until it is active lets this be called straight after an
    // earlier answer, and d3() is tested again on each try because the scene may close during the
    // wait.
    ASSERT_TRUE(Hasta([&] { return d3() && d3()->Pieza(0)->activa(); }, 5));
    Arrastrar(0, d3()->Pieza(0)->transform().position(), d3()->ResultadosEnUso()[0].Puzzle->transform().position());
  }
  // The cast is unchecked, so it holds only while the engine runs on the null audio backend, which
  // records the events read below.
  platform::NullAudioBackend& Audio() {
    return static_cast<platform::NullAudioBackend&>(engine_->GetSystem<platform::AudioSystem>()->backend());
  }
};

TEST_F(ZonaEdgesTest, AFingerLeftOnTheAnswerBoxAnswersOnlyItsOwnExercise) {
  for (int tipo : {3, 4, 5}) {
    SCOPED_TRACE("kind " + std::to_string(tipo));
    Motor(1920, 1080);
    // Starting both levels at 2 leaves room for a change in either direction to be seen
    // afterwards.
    DataManager::Guardar("NivelSuma", 2);
    DataManager::Guardar("NivelResta", 2);
    Abrir("Didactico3", tipo, 1);
    Segundos(1.6f);
    ArrastreFormaDidactico3* respuesta = d3()->Pieza(0);
    const Vector3 caja = d3()->ResultadosEnUso()[0].Puzzle->transform().position();
    // The last argument keeps the finger down after the move; the touch ends only with the
    // explicit Ended further on.
    Arrastrar(0, respuesta->transform().position(), caja, false);
    EXPECT_EQ(d3()->PiezasColocadas(), 1);
    // The finger stays down through the next exercises.
    Segundos(10);
    // Ten seconds are enough for a new exercise to open under the resting finger, yet the count
    // stays at 1 and neither level moves.
    EXPECT_EQ(d3()->PiezasColocadas(), 1);
    EXPECT_FALSE(d3()->resuelto());
    EXPECT_EQ(DataManager::GetNivelSuma(), 2);
    EXPECT_EQ(DataManager::GetNivelResta(), 2);
    // The piece must have given up its finger by itself, since no end of touch has been sent yet.
    EXPECT_EQ(respuesta->dedo(), -1);
    // Finger 0 has to be lifted before Responder, which starts a new touch with the same finger.
    Dedo(0, TouchPhase::Ended, caja);
    Pasos(2);
    // A new touch takes the piece as usual.
    ASSERT_NO_FATAL_FAILURE(Responder());
    EXPECT_EQ(d3()->PiezasColocadas(), 2);
  }
}

TEST_F(ZonaEdgesTest, AnAnsweredSeriesTakesNoMoreDropsOnItsBox) {
  Abrir("Didactico3", 5);
  Segundos(1.6f);
  ASSERT_NO_FATAL_FAILURE(Responder());
  ASSERT_EQ(d3()->PiezasColocadas(), 1);
  // Within the three seconds before the next series, a wrong piece goes onto the box.
  ArrastreFormaDidactico3* mala = d3()->Pieza(1);
  // Piece 1 is a wrong option, so on an open exercise this drop would be expected to count as a
  // failure; here the box is already answered.
  Arrastrar(1, mala->transform().position(), d3()->ResultadosEnUso()[0].Puzzle->transform().position());
  Segundos(0.5f);
  EXPECT_EQ(d3()->Fallos(), 0);
  // The answer piece becoming active again marks the next series. Half a second has already
  // passed, so four more cover the rest of the pause.
  ASSERT_TRUE(Hasta([&] { return d3()->Pieza(0)->activa(); }, 4));
  EXPECT_FALSE(d3()->fallo()) << "the next series starts without an error";
  ASSERT_NO_FATAL_FAILURE(Responder());
  EXPECT_EQ(d3()->PiezasColocadas(), 2);
  EXPECT_EQ(d3()->Fallos(), 0);
}

TEST_F(ZonaEdgesTest, NothingSnapsScoresOrIsSavedWhileAnExerciseLeaves) {
  struct Caso {
    const char* escena;
    int tipo;
    int respuestas;  // answers given before the back key
  };
  // Only the sum case answers first, so leaving is also tried with a score already on the board.
  // Answers need the Didactico3 controller, so Didactico2 rows must keep 0 here.
  for (Caso c : {Caso{"Didactico2", 2, 0}, Caso{"Didactico2", 3, 0}, Caso{"Didactico2", 4, 0}, Caso{"Didactico3", 3, 3},
                 Caso{"Didactico3", 4, 0}, Caso{"Didactico3", 5, 0}}) {
    SCOPED_TRACE(std::string(c.escena) + " kind " + std::to_string(c.tipo));
    Motor(1920, 1080);
    DataManager::Guardar("NivelSuma", 2);
    DataManager::Guardar("NivelResta", 2);
    Abrir(c.escena, c.tipo, 1);
    Segundos(1.6f);
    for (int i = 0; i < c.respuestas; ++i) ASSERT_NO_FATAL_FAILURE(Responder());
    if (c.respuestas > 0) {
      // Without this wait the back key would fall in the pause after the last answer, when no
      // piece can be near its place.
      ASSERT_TRUE(Hasta([&] { return d3()->Pieza(0)->activa(); }, 5)) << "the next exercise is open";
    }
    // Folds the state into one number for either scene. Failures weigh 100, so a placed piece and
    // a failure can't hide each other: three placed and one failure read 103, not 4.
    auto colocadas = [&] {
      if (auto* pm = Controlador<PuzzleManager>("PuzzleManager")) return pm->PiezasColocadas();
      return d3()->PiezasColocadas() + d3()->Fallos() * 100;
    };
    const int antes = colocadas();
    platform::Input::FeedKey(platform::Key::Escape, true);
    Pasos(1);
    platform::Input::FeedKey(platform::Key::Escape, false);
    // Every frame of the closing animation, until the hub is back.
    for (int i = 0; i < 120 && Escena() == c.escena; ++i) {
      ASSERT_EQ(colocadas(), antes) << "frame " << i << " of the closing";
      Pasos(1);
    }
    EXPECT_EQ(Escena(), "ZonaDidactica");
    // Leaving by the back key must not report the exercise as solved, even after three right
    // answers.
    EXPECT_FALSE(ResultadoEjercicio::Ultimo().resuelto);
    EXPECT_EQ(DataManager::GetNivelSuma(), 2);
    EXPECT_EQ(DataManager::GetNivelResta(), 2);
  }
}

TEST_F(ZonaEdgesTest, TheAnimalPuzzleNamesItsAnimalInTitleAndVoice) {
  // Voice and language are stored before the scene opens, so the puzzle starts with them already
  // in place.
  DataManager::IdiomaVoz("es");
  DataManager::Voz(true);
  Abrir("Didactico2", 3);
  Segundos(1.6f);
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  KelvoraManager* gm = KelvoraManager::Instance();
  // If both names were equal, the title check below would pass whichever one the puzzle used.
  ASSERT_NE(gm->ObtenerNombreAnimal(), gm->ObtenerNombreForma());
  EXPECT_EQ(pm->def().Titulo->_textoInicial, gm->ObtenerNombreAnimal());

  // Clips played up to now, such as any heard as the scene opened, are skipped by starting from
  // this count.
  const std::size_t desde = Audio().EventsOf(AudioEvent::Kind::Play).size();
  ArrastreForma* pieza = pm->Pieza(0);
  Arrastrar(0, pieza->transform().position(), pm->Elementos()[0].Elemento->transform().position());
  ASSERT_EQ(pm->PiezasColocadas(), 1);
  Segundos(1);
  const auto plays = Audio().EventsOf(AudioEvent::Kind::Play);
  std::vector<std::string> dicho;
  for (std::size_t i = desde; i < plays.size(); ++i) dicho.push_back(plays[i].clip);
  // The piece's shape number indexes the animal table, so the expected clip follows whichever
  // animal was drawn.
  const int forma = pm->Elementos()[0].forma;
  const std::string animal = gm->DefinicionFormasAnimal()[static_cast<std::size_t>(forma)]._clips[1];
  EXPECT_NE(std::find(dicho.begin(), dicho.end(), animal), dicho.end()) << animal;
  // Hearing the animal's name is not enough: no clip of a plain shape or colour may play alongside
  // it.
  for (const std::string& clip : dicho) {
    EXPECT_EQ(clip.find("/forma-"), std::string::npos) << clip;
    EXPECT_EQ(clip.find("/color-"), std::string::npos) << clip;
  }
}

}  // namespace
}  // namespace kelvora::testing
