// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ZonaDidacticaBot.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "zone/ArrastreForma.h"
#include "zone/ArrastreFormaDidactico3.h"
#include "zone/BotonZonaDidactica.h"
#include "zone/Didactico3Manager.h"
#include "zone/DidacticoManager.h"
#include "zone/PuzzleManager.h"
#include "zone/ResultadoEjercicio.h"
#include "zone/TileController.h"

namespace kelvora {
namespace {
using platform::Input;
using platform::NextFrame;
using platform::Object;
using platform::Routine;
using platform::TouchPhase;
using platform::Vector3;
using platform::WaitSeconds;
using platform::WaitUntil;

// Plays the scene it is placed in by feeding touches with a single finger. Start launches C_Jugar,
// which picks one routine by scene name; those routines read positions and progress from the
// scene's manager and act through C_Tocar and C_Arrastrar. The file-level counters outlive a
// single bot, so the hub can tell a return from an exercise from a fresh entry.
constexpr int kDedo = 0;
constexpr const char* kRonda[] = {"Rompecabezas", "PuzzleFormas", "PuzzleAnimales", "PuzzleNumeros",
                                  "PuzzleSumar",  "PuzzleRestar", "PuzzleContar"};
constexpr const char* kTamannos[] = {"RompecabezasFacil", "RompecabezasMedio", "RompecabezasDificil"};

// Exercises played since the hub was entered from the forest.
int g_jugados = 0;
// Set in the hub just before an exercise button is tapped and used up at the next hub visit, where
// it means that one more exercise has been played.
bool g_ejercicioElegido = false;
// Position in kRonda, negative until the first choice. Reiniciar leaves it alone, so the round
// carries on across runs.
int g_ronda = -1;

platform::Vector2 Pantalla(Vector3 mundo) {
  platform::Camera* cam = platform::Camera::Main();
  return cam ? cam->WorldToScreen(mundo) : platform::Vector2{};
}

template <class T>
T* Controlador(const char* nombre) {
  Object* o = Object::Find(nombre);
  return o ? o->GetComponent<T>() : nullptr;
}

bool Azar(float probabilidad) { return platform::Random::Value() < probabilidad; }

}  // namespace

int ZonaDidacticaBot::ErroresPlaneados = -1;
int ZonaDidacticaBot::EjerciciosPorVisita = 2;
std::string ZonaDidacticaBot::ProximoEjercicio;

void ZonaDidacticaBot::Reiniciar() {
  g_ejercicioElegido = false;
  g_jugados = 0;
  ErroresPlaneados = -1;
  ProximoEjercicio.clear();
}

void ZonaDidacticaBot::Start() { StartRoutine(C_Jugar()); }

Routine ZonaDidacticaBot::C_Jugar() {
  const std::string& escena = gameObject().scene().name();
  if (escena == "ZonaDidactica") co_await C_Hub();
  if (escena == "Didactico") co_await C_Tiles();
  if (escena == "Didactico2") co_await C_Puzzle();
  if (escena == "Didactico3") co_await C_Sumas();
}

// The finger stays down for two frames so that code polling touches once per frame, such as
// ToquesZona::NuevosSobre, can see the Began phase before the finger lifts. The point is taken by
// value, so it stays valid while the routine is suspended.
Routine ZonaDidacticaBot::C_Tocar(Vector3 mundo) {
  Input::FeedTouch(kDedo, TouchPhase::Began, Pantalla(mundo));
  co_await NextFrame();
  co_await NextFrame();
  Input::FeedTouch(kDedo, TouchPhase::Ended, Pantalla(mundo));
  co_await NextFrame();
  co_await NextFrame();
}

Routine ZonaDidacticaBot::C_Arrastrar(Vector3 desde, Vector3 hasta) {
  Input::FeedTouch(kDedo, TouchPhase::Began, Pantalla(desde));
  co_await NextFrame();
  co_await NextFrame();
  constexpr int kPasos = 24;
  // One step per frame; t runs from 1/24 to exactly 1, so the last move is already at the release
  // point.
  for (int i = 1; i <= kPasos; ++i) {
    const float t = static_cast<float>(i) / kPasos;
    Input::FeedTouch(kDedo, TouchPhase::Moved, Pantalla(Vector3::Lerp(desde, hasta, t)));
    co_await NextFrame();
  }
  co_await NextFrame();
  Input::FeedTouch(kDedo, TouchPhase::Ended, Pantalla(hasta));
  co_await NextFrame();
  co_await NextFrame();
}

Routine ZonaDidacticaBot::C_Hub() {
  co_await WaitSeconds{1.2f};
  if (g_ejercicioElegido) {
    g_ejercicioElegido = false;
    ++g_jugados;
  } else {
    g_jugados = 0;  // entered from the forest
  }
  // With EjerciciosPorVisita at 2, the count is 0 on entry from the forest, 1 after the first
  // exercise and 2 after the second, when the bot leaves.
  if (g_jugados >= EjerciciosPorVisita) {
    // Enough for this visit: leave for the forest. An ad may cover the hub as it comes back (the
    // zone asks for one now and then), and a tap on its veil does nothing, so the bot taps again
    // until the hub has gone. Game time stands still while the ad shows.
    for (;;) {
      if (Object* atras = Object::Find("BotonAtras")) co_await C_Tocar(atras->transform().position());
      co_await WaitSeconds{1.5f};
    }
  }
  // The request is copied and cleared, so it steers one choice only and later visits go back to
  // the round.
  std::string entrada = ProximoEjercicio;
  ProximoEjercicio.clear();
  if (entrada.empty()) {
    // The round starts at a random entry and then goes in order: from 5 it plays entries 5, 6, 0,
    // 1 and so on.
    if (g_ronda < 0) g_ronda = platform::Random::RangeInclusive(0, 6);
    entrada = kRonda[g_ronda++ % 7];
  }
  // Only a button active in the hierarchy is returned; for a hidden or absent one the result is
  // nullptr and no tap is made.
  auto pulsar = [](const std::string& e) -> Object* {
    for (auto& o : platform::Engine::Current().activeScene().objects())
      if (auto* b = o->GetComponent<BotonZonaDidactica>(); b && b->Entrada == e && o->activeInHierarchy()) return o.get();
    return nullptr;
  };
  // True when the entry names a size, as "RompecabezasMedio" does. The general jigsaw button must
  // then be tapped first, and the size afterwards; plain "Rompecabezas" gets a random size.
  const bool tamanno = entrada.rfind("Rompecabezas", 0) == 0 && entrada != "Rompecabezas";
  if (Object* b = pulsar(tamanno ? "Rompecabezas" : entrada)) {
    g_ejercicioElegido = true;
    co_await C_Tocar(b->transform().position());
  }
  if (entrada.rfind("Rompecabezas", 0) == 0) {
    // Gives the size buttons time to appear. Tapping one does not touch g_ejercicioElegido, so
    // button and size together count as one exercise.
    co_await WaitSeconds{1.0f};
    const std::string t = tamanno ? entrada : kTamannos[platform::Random::RangeInclusive(0, 2)];
    if (Object* b = pulsar(t)) co_await C_Tocar(b->transform().position());
  }
}

Routine ZonaDidacticaBot::C_Tiles() {
  co_await WaitSeconds{1.5f};
  auto* dm = Controlador<DidacticoManager>("DidacticoManager");
  if (!dm) co_return;
  // In about three games out of ten, one tile that is already right gets turned away from 0 and
  // then needs three more taps to come round again.
  bool vueltaAtras = Azar(0.3f);
  // Each pass taps a tile at most once and skips those still turning, so a tile that starts at 90
  // needs at least three passes. The loop ends on the shared result record, not on the tiles' own
  // state.
  while (!ResultadoEjercicio::Ultimo().resuelto) {
    for (TileController* t : dm->TilesEnJuego()) {
      if (t->girando() || (t->correcta() && !vueltaAtras)) continue;
      // Now and then a child taps a tile that was already right.
      if (t->correcta()) vueltaAtras = false;
      co_await C_Tocar(t->transform().position());
      co_await WaitSeconds{0.1f};
    }
    co_await WaitSeconds{0.3f};
  }
}

Routine ZonaDidacticaBot::C_Puzzle() {
  co_await WaitSeconds{1.5f};
  auto* pm = Controlador<PuzzleManager>("PuzzleManager");
  if (!pm) co_return;
  std::vector<int> orden{0, 1, 2, 3, 4};
  // Fisher-Yates shuffle: each place from the last down swaps with a random one at or below it, so
  // all orders are equally likely.
  for (int i = 4; i > 0; --i) std::swap(orden[static_cast<size_t>(i)], orden[static_cast<size_t>(platform::Random::RangeInclusive(0, i))]);
  bool equivocado = false;
  for (int k : orden) {
    ElementoPuzzle& e = pm->Elementos()[static_cast<size_t>(k)];
    ArrastreForma* pieza = pm->Pieza(k);
    if (!pieza || !e.Elemento) continue;
    // At most one wrong drop per puzzle. The 35 percent chance is drawn again for each piece until
    // it comes up, so with five pieces about 88 percent of games contain a mistake.
    if (!equivocado && Azar(0.35f)) {
      // First to a wrong slot: the piece waits there, then flies home.
      equivocado = true;
      // Two places further on, modulo 5, is never the piece's own slot: piece 4 goes to slot 1.
      ElementoPuzzle& otro = pm->Elementos()[static_cast<size_t>((k + 2) % 5)];
      co_await C_Arrastrar(pieza->transform().position(), otro.Elemento->transform().position());
      // The next drag starts from the piece's position, so it must be at rest first; taken in
      // mid-flight, the touch would come down where the piece no longer is.
      co_await WaitUntil([pieza] { return !pieza->moviendo && !pieza->volviendo; });
    }
    co_await C_Arrastrar(pieza->transform().position(), e.Elemento->transform().position());
    co_await WaitSeconds{0.2f};
  }
}

Routine ZonaDidacticaBot::C_Sumas() {
  co_await WaitSeconds{1.5f};
  auto* d3 = Controlador<Didactico3Manager>("Didactico3Manager");
  if (!d3) co_return;
  // Taken over and reset at once, so a plan holds for one run. A plan of 2 gives two wrong drops
  // and then, at 0, only right ones; -1 leaves mistakes to chance.
  int planeados = ErroresPlaneados;
  ErroresPlaneados = -1;
  while (!d3->resuelto()) {
    // Waits until all three answers are active and still, or until the exercise is solved, which
    // may happen during the wait.
    co_await WaitUntil([d3] {
      if (d3->resuelto()) return true;
      for (int a = 0; a < 3; ++a) {
        ArrastreFormaDidactico3* p = d3->Pieza(a);
        if (!p || !p->activa() || p->volviendo || p->moviendo) return false;
      }
      return true;
    });
    if (d3->resuelto()) break;
    // Unplanned mistakes have a one in five chance, and only while the manager reports no failure.
    const bool equivocarse = planeados > 0 || (planeados < 0 && !d3->fallo() && Azar(0.2f));
    if (planeados > 0) --planeados;
    // Answer 0 is the right one; 1 and 2 are the wrong ones.
    const int a = equivocarse ? platform::Random::RangeInclusive(1, 2) : 0;
    ArrastreFormaDidactico3* p = d3->Pieza(a);
    Resultado& r = d3->ResultadosEnUso()[static_cast<size_t>(a)];
    if (!p || !r.Puzzle) break;
    // Read before the drag, so that the wait after a right drop can see the count rise. Without
    // that wait, pieces still at rest could pass the check above and the same answer would be
    // dragged again.
    const int hechas = d3->PiezasColocadas();
    co_await C_Arrastrar(p->transform().position(), r.Puzzle->transform().position());
    if (!equivocarse) co_await WaitUntil([d3, hechas] { return d3->resuelto() || d3->PiezasColocadas() > hechas; });
    co_await WaitSeconds{0.3f};
  }
}

}  // namespace kelvora
