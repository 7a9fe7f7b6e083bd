// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/Didactico3Manager.h"

#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "zone/ArrastreFormaDidactico3.h"
#include "zone/BannerZona.h"
#include "zone/LecturaZona.h"
#include "zone/ResultadoEjercicio.h"

namespace kelvora {
namespace {
using platform::Object;
using platform::SpriteRenderer;
using platform::Vector3;

// Runs a round of arithmetic exercises answered by dragging a piece onto a box. Start reads the
// kind and difficulty and remembers three positions; NuevoEjercicio generates the numbers, labels
// the pieces and resets them. Update measures each piece's distance to its box every frame and
// hands an arrival to Acierto or Error. A right answer stops further judging until the timed
// NuevoEjercicio clears _respondido, and the fourth one ends the round in Terminar, which adjusts
// the saved level.
constexpr const char* kQuien = "Didactico3Manager";

void Colisor(Object* o, bool on) {
  if (!o) return;
  if (auto* c = o->GetComponent<platform::Collider>()) c->SetEnabled(on);
}

void Etiqueta(platform::TextMesh* t, int valor) {
  if (t) t->SetText(std::to_string(valor));
}

}  // namespace

Didactico3Manager::Didactico3Manager(Didactico3ManagerDef def) : _def(std::move(def)) {
  // Acierto starts this one through Invoke, so the name must match the one used there.
  DefineOperation("NuevoEjercicio", [this] { NuevoEjercicio(); });
  DefineOperation("Felicitar", [this] { Felicitar(); });
}

std::array<Resultado, 3>& Didactico3Manager::ResultadosEnUso() { return _tipoPuzzle == 5 ? _def.ResultadosSeries : _def.Resultados; }

ArrastreFormaDidactico3* Didactico3Manager::Pieza(int a) {
  Object* o = ResultadosEnUso()[static_cast<size_t>(a)].Elemento;
  return o ? o->GetComponent<ArrastreFormaDidactico3>() : nullptr;
}

void Didactico3Manager::Start() {
  // Without the "GameManager" object the scene is left for "company", and the return keeps any
  // exercise from being set up.
  if (!Object::Find("GameManager")) {
    LoadScene("company");
    return;
  }
  BannerZona::HideBanner();
  _gm = KelvoraManager::Instance();
  _mm = MusicManager::Instance();
  _vm = VoiceManager::Instance();
  _dificultadPuzzle = zona::DificultadPuzle(_gm, kQuien);
  // The difficulty indexes a three-entry table, so it must be 0 to 2. With the default table, 0
  // accepts a piece nearer than 0.9 units to the box and 2 only one nearer than 0.4.
  PrecisionSeleccionada = _def.AyudaPrecisionNivel[static_cast<size_t>(_dificultadPuzzle)];
  // Read once, before NuevoEjercicio moves anything. The series pieces are laid out on these same
  // three spots.
  for (size_t j = 0; j < 3; ++j)
    if (_def.Resultados[j].Elemento) PuzzleResultados[j] = _def.Resultados[j].Elemento->transform().position();
  _anim = gameObject().GetComponent<platform::Animator>();
  const int tipo = _gm ? (_gm->GetZonaDidactica() ? _gm->GetPuzzleDesdeZonaDidactica() : _gm->GetTipoPuzle()) : 3;
  _tipoPuzzle = zona::EnRango(tipo, 3, 5, kQuien, "exercise kind");
  ResultadoEjercicio::Empezar("Didactico3", _tipoPuzzle);
  NuevoEjercicio();
}

int Didactico3Manager::LeerNivel(bool resta) {
  const int guardado = resta ? DataManager::GetNivelResta() : DataManager::GetNivelSuma();
  // A sound level returns here, so the save is written only when the stored value had to be
  // corrected.
  if (guardado >= 1 && guardado <= 3) return guardado;
  const int nivel = zona::EnRango(guardado, 1, 3, kQuien, resta ? "saved NivelResta" : "saved NivelSuma");
  // The level played is the one stored: the nearest sound value.
  resta ? DataManager::SetNivelResta(nivel) : DataManager::SetNivelSuma(nivel);
  return nivel;
}

void Didactico3Manager::NuevoEjercicio() {
  // Drops an exercise still scheduled by Acierto, which would otherwise replace this one halfway
  // through.
  CancelInvoke();
  _fallo = false;
  _respondido = false;
  if (_anim) _anim->SetInteger("PiezasDesaparecen", 0);
  const bool serie = _tipoPuzzle == 5;
  if (_def.ContenedorSumas) _def.ContenedorSumas->SetActive(!serie);
  if (_def.ContenedorSeries) _def.ContenedorSeries->SetActive(serie);
  // A series has no saved level, so the generator gets 1 for it.
  int nivel = 1;
  if (_tipoPuzzle == 4) {
    if (Object* signo = Object::FindIncludingInactive("Signo"))
      if (auto* t = signo->GetComponent<platform::TextMesh>()) t->SetText("-");
    nivel = _nivelResta = LeerNivel(true);
  } else if (_tipoPuzzle == 3) {
    nivel = _nivelSuma = LeerNivel(false);
  }
  _ejercicio = EjercicioAritmetico::Generar(_tipoPuzzle, _gm ? _gm->ModoJuego() : 0, nivel);
  _resultadoCorrecto = _ejercicio.respuesta;
  if (serie)
    for (size_t i = 0; i < _def.OperandosSeries.size(); ++i) Etiqueta(_def.OperandosSeries[i].Cantidad, _ejercicio.terminos[i]);
  else
    for (size_t i = 0; i < _def.Operandos.size(); ++i) Etiqueta(_def.Operandos[i].Cantidad, _ejercicio.terminos[i]);

  auto& set = ResultadosEnUso();
  for (size_t a = 0; a < 3; ++a) {
    Resultado& r = set[a];
    Etiqueta(r.Cantidad, _ejercicio.opciones[a]);
    if (!r.Elemento) continue;
    // The order holds slots counted from 1: orden[a] == 3 puts answer a on the third remembered
    // spot, index 2.
    const Vector3 sitio = PuzzleResultados[static_cast<size_t>(_ejercicio.orden[a] - 1)];
    r.Elemento->transform().SetPosition(sitio);
    if (auto* p = r.Elemento->GetComponent<ArrastreFormaDidactico3>()) {
      // A finger still on a piece from the last exercise does not carry it into this one.
      p->Soltar();
      // Must follow SetPosition, because home is read from the present position; called earlier,
      // the piece would fly back to where the last exercise left it.
      p->ActualizaPosicionInicial();
      // Every exercise starts with its pieces at home and free, the answer's piece too.
      p->colocada = p->moviendo = p->volviendo = p->celebrando = p->_enCaja = false;
      p->progresoCelebracion = 0;
      // A celebration cut off midway could leave the piece swollen.
      p->transform().SetLocalScale(p->escalaInicial);
      p->CancelInvoke("RecolocarTodo");
    }
    // Acierto switched colliders off; a piece cannot be taken or judged until its collider is on
    // again.
    Colisor(r.Elemento, true);
  }
  if (Object* icono = Object::FindIncludingInactive("IconoError"))
    if (auto* sr = icono->GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
}

void Didactico3Manager::ColorearMarcador(int numero, platform::Color color) {
  if (numero < 1 || numero > kEjercicios) return;
  if (Object* m = Object::FindIncludingInactive("Acierto" + std::to_string(numero)))
    if (auto* sr = m->GetComponent<SpriteRenderer>()) sr->SetColor(color);
}

void Didactico3Manager::Acierto(Resultado& r, ArrastreFormaDidactico3& pieza) {
  const Vector3 caja = r.Puzzle->transform().position(), p = r.Elemento->transform().position();
  // Only x and y snap to the box; the piece keeps its own z and with it the depth TraerAlFrente
  // gave it.
  r.Elemento->transform().SetPosition({caja.x, caja.y, p.z});
  Colisor(r.Elemento, false);
  // Sums and subtractions freeze all three pieces. In a series only the placed one is frozen, so
  // the others can still be dragged.
  if (_tipoPuzzle != 5)
    for (Resultado& otro : ResultadosEnUso()) Colisor(otro.Elemento, false);
  _respondido = true;
  ++_piezasColocadas;
  // The count is already raised, so it is the marker's number: the first right answer colours
  // "Acierto1", in the with-mistake colour if this exercise had one.
  ColorearMarcador(_piezasColocadas, _fallo ? _def.ColorAciertoConFallo : _def.ColorAciertoConseguido);
  if (_mm) _mm->DisparaSonido("Acierto");
  if (_vm) _vm->GiveCompliment();
  pieza.Celebrar();
  // After the fourth right answer Update calls Terminar straight away, and its CancelInvoke drops
  // this call.
  Invoke("NuevoEjercicio", kEsperaNuevo);
  if (_anim) {
    _anim->SetInteger("PiezasDesaparecen", 1);
    _anim->SetTrigger("PiezasDesaparecenTrigger");
  }
}

void Didactico3Manager::Error(Resultado& r, ArrastreFormaDidactico3& pieza) {
  const Vector3 caja = r.Puzzle->transform().position(), p = r.Elemento->transform().position();
  r.Elemento->transform().SetPosition({caja.x, caja.y, p.z});
  if (Object* icono = Object::FindIncludingInactive("IconoError"))
    if (auto* sr = icono->GetComponent<SpriteRenderer>()) sr->SetEnabled(true);
  _fallo = true;
  ++_fallos;
  // Keeps one wrong drop from counting again on every frame: Update clears it only once the piece
  // is out of range, and NuevoEjercicio clears it too.
  pieza._enCaja = true;
  // The exercise in play is the one after those placed: with two placed, marker 3 takes the
  // colour.
  ColorearMarcador(_piezasColocadas + 1, _def.ColorAciertoNoConseguido);
  if (_mm) _mm->DisparaSonido("Error");
  pieza.ProgramarRecolocacion();
}

void Didactico3Manager::Update() {
  // An answered exercise takes no more answers: the series' other pieces may still be dragged
  // about until the next one, but nothing they touch counts.
  if (_resuelto || _respondido || Saliendo()) return;
  const std::string respuesta = std::to_string(_resultadoCorrecto);
  for (size_t a = 0; a < 3 && !_resuelto && !_respondido; ++a) {
    Resultado& r = ResultadosEnUso()[a];
    if (!r.Elemento || !r.Puzzle) continue;
    auto* pieza = r.Elemento->GetComponent<ArrastreFormaDidactico3>();
    if (!pieza) continue;
    // Depth is left out of the distance, since TraerAlFrente changes z while pieces are handled.
    const float d = platform::Vector2::Distance(r.Elemento->transform().position().xy(), r.Puzzle->transform().position().xy());
    if (d >= PrecisionSeleccionada) {
      pieza->_enCaja = false;
      continue;
    }
    // A piece counts as soon as it comes within range, even with the finger still on it. One that
    // is flying home or already judged is passed over.
    if (!pieza->activa() || pieza->volviendo || pieza->_enCaja) continue;
    // The label decides, not the index, so it does not matter which piece carries the answer. A
    // piece without a label counts as wrong.
    if (r.Cantidad && r.Cantidad->text() == respuesta)
      Acierto(r, *pieza);
    else
      Error(r, *pieza);
    if (_piezasColocadas >= kEjercicios) Terminar();
  }
  // Also reached in the frame in which Terminar ran, so the stored result has the final count.
  ResultadoEjercicio::Ultimo().errores = _fallos;
}

void Didactico3Manager::Terminar() {
  _resuelto = true;
  ResultadoEjercicio::Ultimo().resuelto = true;
  if (_mm) _mm->CambiaA("Transformacion");
  if (_anim) _anim->SetInteger("PuzzleConseguido", 1);
  CancelInvoke();
  if (_tipoPuzzle == 5) return;
  const bool resta = _tipoPuzzle == 4;
  // No mistakes raise the level, exactly one leaves it alone, two or more lower it.
  if (_fallos == 0) {
    resta ? DataManager::AvanzarNivelResta() : DataManager::AvanzarNivelSuma();
  } else if (_fallos >= 2) {
    resta ? DataManager::BajarNivelResta() : DataManager::BajarNivelSuma();
  }
  platform::Log::Info(std::string(kQuien) + ": run over with " + std::to_string(_fallos) + " errors, level " +
                      std::to_string(resta ? DataManager::GetNivelResta() : DataManager::GetNivelSuma()));
}

void Didactico3Manager::TraerAlFrente(Object& _pieza) {
  auto* sr = _pieza.GetComponent<SpriteRenderer>();
  if (!sr) return;
  auto etiqueta = [](Object& o) -> platform::TextMesh* {
    platform::Transform* t = o.transform().GetChild(0);
    return t ? t->gameObject().GetComponent<platform::TextMesh>() : nullptr;
  };
  const Vector3 pos = _pieza.transform().position();
  _pieza.transform().SetPosition({pos.x, pos.y, -0.1f});
  // Read before it is overwritten: the loop below needs the old order to tell which pieces lay
  // above this one.
  const int recordado = sr->sortingOrder();
  // Each piece uses two orders, its sprite and its label one above, so the front pair is 209 and
  // 210.
  sr->SetSortingOrder(209);
  if (platform::TextMesh* t = etiqueta(_pieza)) t->SetSortingOrder(210);
  for (Resultado& r : ResultadosEnUso()) {
    if (!r.Elemento || r.Elemento == &_pieza) continue;
    auto* otro = r.Elemento->GetComponent<SpriteRenderer>();
    // Only pieces that lay above the pressed one step down, which fills the gap it leaves. With
    // sprites at 205, 207 and 209, pressing the first makes it 209 and the others 205 and 207;
    // pieces below it keep their order.
    if (!otro || otro->sortingOrder() <= recordado) continue;
    const Vector3 q = r.Elemento->transform().position();
    r.Elemento->transform().SetPosition({q.x, q.y, q.z + 0.02f});
    otro->SetSortingOrder(otro->sortingOrder() - 2);
    if (platform::TextMesh* t = etiqueta(*r.Elemento)) t->SetSortingOrder(t->sortingOrder() - 2);
  }
}

void Didactico3Manager::Felicitar() {
  if (_vm) _vm->GiveCompliment();
}

}  // namespace kelvora
