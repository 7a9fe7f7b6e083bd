// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/PuzzleManager.h"

#include <algorithm>
#include <utility>

#include "core/PatronesColor.h"
#include "core/KelvoraManager.h"
#include "language/Localizator.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "zone/ArrastreForma.h"
#include "zone/BannerZona.h"
#include "zone/LecturaZona.h"
#include "zone/ResultadoEjercicio.h"

namespace kelvora {
namespace {
using platform::Object;
using platform::SpriteRenderer;
using platform::Vector3;

// Deals out and judges a puzzle of five pieces and five slots. Start reads the kind and
// difficulty, records the places laid out in the scene and calls VestirFormas for kinds 2 and 3 or
// VestirNumeros for 4. From then on Update compares each piece with its own slot, snaps it in,
// counts mistakes and closes the puzzle at five pieces. Elementos picks the set in play, so
// Update, Pieza and TraerAlFrente work alike for both sets.
constexpr const char* kQuien = "PuzzleManager";

void Dibujar(Object* o, const std::string& picture) {
  if (!o) return;
  if (auto* sr = o->GetComponent<SpriteRenderer>()) sr->SetPicture(picture);
}

SpriteRenderer* PrimerHijoDibujo(Object& o) {
  platform::Transform* t = o.transform().GetChild(0);
  return t ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
}

// n different whole numbers below `total`, the first one given.
std::vector<int> Distintos(int primero, int total, int n) {
  std::vector<int> out{primero};
  // Fewer than n numbers to draw from would make the loop endless, so the total is raised: 3
  // shapes and n = 5 draw from 0 to 4.
  total = std::max(total, n);
  while (static_cast<int>(out.size()) < n) {
    const int v = platform::Random::RangeInclusive(0, total - 1);
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

}  // namespace

PuzzleManager::PuzzleManager(PuzzleManagerDef def) : _def(std::move(def)) {
  // Registered under its name so that it can be started by that string.
  DefineOperation("Felicitar", [this] { Felicitar(); });
}

std::array<int, 5> PuzzleManager::OrdenAleatorio5() {
  std::array<int, 5> orden{};
  int n = 0;
  while (n < 5) {
    const int p = platform::Random::RangeInclusive(0, 4);
    // 0 is a real place here and also what unfilled entries hold, so the search must stop at n.
    if (std::find(orden.begin(), orden.begin() + n, p) == orden.begin() + n) orden[static_cast<size_t>(n++)] = p;
  }
  return orden;
}

// Index 0 of both lists holds the wanted shape and colour; the other four are drawn to differ from
// it and from each other. `orden` is drawn separately and says where each piece starts.
PuzzleManager::Sorteo PuzzleManager::Sortear(int forma, int color, int formas, int colores) {
  Sorteo s;
  s.orden = OrdenAleatorio5();
  const std::vector<int> f = Distintos(forma, formas, 5);
  const std::vector<int> c = Distintos(color, colores, 5);
  std::copy(f.begin(), f.end(), s.formas.begin());
  std::copy(c.begin(), c.end(), s.colores.begin());
  return s;
}

std::array<ElementoPuzzle, 5>& PuzzleManager::Elementos() {
  // Depends on _tipoPuzzle, so it gives the right set only once Start has read the kind.
  return _tipoPuzzle == 4 ? _def.ElementosPuzzleNumeros : _def.ElementosPuzzle;
}

ArrastreForma* PuzzleManager::Pieza(int i) {
  Object* o = Elementos()[static_cast<size_t>(i)].Puzzle;
  return o ? o->GetComponent<ArrastreForma>() : nullptr;
}

void PuzzleManager::Start() {
  _gm = KelvoraManager::Instance();
  if (_gm) {
    BannerZona::HideBanner();
    _vm = VoiceManager::Instance();
    _mm = MusicManager::Instance();
    _dificultadPuzzle = zona::DificultadPuzle(_gm, kQuien);
    // The kind must be settled before the title, the result record and the choice of set below,
    // which all depend on it.
    _tipoPuzzle = zona::EnRango(_gm->GetTipoPuzle(), 2, 4, kQuien, "exercise kind");
    // The numbers puzzle has no wanted shape to name: its title says what it is. The animal
    // puzzle names its animal.
    if (_def.Titulo)
      _def.Titulo->Localizar(_tipoPuzzle == 4   ? std::string("Números")
                        : _tipoPuzzle == 3 ? _gm->ObtenerNombreAnimal()
                                           : _gm->ObtenerNombreForma());
    formaseleccionada = _gm->FormaCorrecta();
    colorseleccionado = _gm->ColorCorrecto();
  } else {
    // Start goes on after asking for the other scene, so the code below has to cope with _gm being
    // null.
    LoadScene("company");
  }
  ResultadoEjercicio::Empezar("Didactico2", _tipoPuzzle);
  PrecisionSeleccionada = _def.AyudaPrecisionNivel[static_cast<size_t>(_dificultadPuzzle)];
  _anim = gameObject().GetComponent<platform::Animator>();
  if (_tipoPuzzle != 4 && _def.Puzzle1Fijo) _srPuzzle1Fijo = _def.Puzzle1Fijo->GetComponent<SpriteRenderer>();
  // The places must be read before either Vestir method moves anything. The number pieces have no
  // list of their own: they are dealt onto the starting places of the shape pieces.
  for (size_t i = 0; i < 5; ++i) {
    if (_def.ElementosPuzzle[i].Puzzle) PuzzlePosicion[i] = _def.ElementosPuzzle[i].Puzzle->transform().position();
    if (_def.ElementosPuzzleNumeros[i].Elemento) HuecoPosicion[i] = _def.ElementosPuzzleNumeros[i].Elemento->transform().position();
  }
  if (_tipoPuzzle < 4)
    VestirFormas();
  else
    VestirNumeros();
}

void PuzzleManager::VestirFormas() {
  if (_def.ContenedorPuzleNumeros) _def.ContenedorPuzleNumeros->SetActive(false);
  if (_def.ContenedorPuzleFormas) _def.ContenedorPuzleFormas->SetActive(true);
  const bool animales = _tipoPuzzle == 3;
  // Without a game manager, 8 stands for both sizes, enough for five different draws.
  const int formas = _gm ? static_cast<int>(animales ? _gm->DefinicionFormasAnimal().size() : _gm->DefinicionFormas().size()) : 8;
  const int colores = _gm ? static_cast<int>(_gm->DefinicionColores().size()) : 8;
  const Sorteo sorteo = Sortear(formaseleccionada, colorseleccionado, formas, colores);
  const std::array<int, 5>& orden = sorteo.orden;
  for (size_t i = 0; i < 5; ++i) {
    ElementoPuzzle& e = _def.ElementosPuzzle[i];
    e.forma = sorteo.formas[i];
    e.color = sorteo.colores[i];
    SpriteAAsignar = _gm ? _gm->ObtenerFormaN(e.forma, animales, false) : "";
    ColorAAsignar = _gm ? _gm->ObtenerColorN(e.color) : platform::Color::White();
    // The slots keep their places and only the pieces are shuffled: with orden[0] = 3, the wanted
    // piece starts where piece 3 stood.
    PosicionAAsignar = PuzzlePosicion[static_cast<size_t>(orden[i])];
    Dibujar(e.Elemento, SpriteAAsignar);
    Dibujar(e.Sombra, SpriteAAsignar);
    if (!e.Puzzle) continue;
    if (auto* sr = e.Puzzle->GetComponent<SpriteRenderer>()) {
      sr->SetPicture(SpriteAAsignar);
      sr->SetColor(ColorAAsignar);
      PatronesColor::Aplicar(*sr, e.color);
    }
    if (SpriteRenderer* sombra = PrimerHijoDibujo(*e.Puzzle)) sombra->SetPicture(SpriteAAsignar);
    e.Puzzle->transform().SetPosition(PosicionAAsignar);
    if (auto* a = e.Puzzle->GetComponent<ArrastreForma>()) a->ActualizaPosicionInicial();
    // Piece 0 carries the wanted shape and colour, so the fixed picture is dressed like it.
    if (i == 0 && _srPuzzle1Fijo) {
      _srPuzzle1Fijo->SetPicture(SpriteAAsignar);
      _srPuzzle1Fijo->SetColor(ColorAAsignar);
      PatronesColor::Aplicar(*_srPuzzle1Fijo, e.color);
    }
  }
}

void PuzzleManager::VestirNumeros() {
  if (_def.ContenedorPuzleFormas) _def.ContenedorPuzleFormas->SetActive(false);
  if (_def.ContenedorPuzleNumeros) _def.ContenedorPuzleNumeros->SetActive(true);
  if (_def.ContenedorFondos)
    for (SpriteRenderer* sr : _def.ContenedorFondos->GetComponentsInChildren<SpriteRenderer>(true)) sr->SetColor(_def.ColorPuzzleNumeros);
  const std::array<int, 5> piezas = OrdenAleatorio5();
  std::array<int, 5> huecos{0, 1, 2, 3, 4};
  // At difficulty 1 the slots stay in the order 0 to 4; at 0 and 2 they are shuffled too,
  // independently of the pieces.
  if (_dificultadPuzzle != 1) huecos = OrdenAleatorio5();
  for (size_t i = 0; i < 5; ++i) {
    ElementoPuzzle& e = _def.ElementosPuzzleNumeros[i];
    e.numero = static_cast<int>(i);
    if (e.Puzzle) {
      e.Puzzle->transform().SetPosition(PuzzlePosicion[static_cast<size_t>(piezas[i])]);
      if (auto* a = e.Puzzle->GetComponent<ArrastreForma>()) a->ActualizaPosicionInicial();
    }
    if (e.Elemento) e.Elemento->transform().SetPosition(HuecoPosicion[static_cast<size_t>(huecos[i])]);
    if (e.Sombra && e.Elemento) {
      const Vector3 h = e.Elemento->transform().position(), s = e.Sombra->transform().position();
      // The shadow follows its slot sideways and in depth but keeps its own height.
      e.Sombra->transform().SetPosition({h.x, s.y, h.z});
    }
  }
}

void PuzzleManager::Update() {
  if (_resuelto || Saliendo()) return;
  auto& set = Elementos();
  for (int k = 1; k <= 5; ++k) {
    ElementoPuzzle& e = set[static_cast<size_t>(k - 1)];
    if (!e.Puzzle || !e.Elemento) continue;
    auto* pieza = e.Puzzle->GetComponent<ArrastreForma>();
    if (!pieza) continue;
    // A piece sent home after being let go in the wrong place counts as one mistake.
    if (pieza->volviendo && !_volvia[static_cast<size_t>(k - 1)]) ++_fallos;
    // Remembering the last frame's state makes a flight home count once, when it begins, however
    // many frames it takes. Both lines come before the distance test, since a returning piece is
    // usually far from its slot.
    _volvia[static_cast<size_t>(k - 1)] = pieza->volviendo;

    const Vector3 p = e.Puzzle->transform().position(), h = e.Elemento->transform().position();
    // Measured in x and y only, because TraerAlFrente changes the depth of the pieces.
    const float d = platform::Vector2::Distance(p.xy(), h.xy());
    const std::string entero = "PiezaResuelta" + std::to_string(k);
    if (d >= PrecisionSeleccionada) continue;
    // A piece snaps in as soon as it is near enough, without waiting to be let go. The count
    // relies on activa() being false on later frames; otherwise the same piece would be counted
    // again.
    if (pieza->activa() && !pieza->volviendo) {
      if (_vm) {
        if (_tipoPuzzle == 4)
          _vm->NameNumber(e.numero);
        else if (_tipoPuzzle == 3)
          _vm->NameAnimal(e.forma);
        else
          _vm->NameShapeAndColor(e.forma, e.color);
      }
      // Takes the slot's x and y but keeps the piece's own depth.
      e.Puzzle->transform().SetPosition({h.x, h.y, p.z});
      if (auto* col = e.Puzzle->GetComponent<platform::Collider>()) col->SetEnabled(false);
      ++_piezasColocadas;
      if (_mm) _mm->DisparaSonido("Acierto");
      pieza->Celebrar();
      if (_anim) _anim->SetInteger(entero, 1);
    } else if (_anim) {
      // Reached on later frames while the piece lies in its slot, so the parameter set to 1 on
      // placing goes back to 0.
      _anim->SetInteger(entero, 0);
    }
  }
  // Written before the check for the end, so the record already holds the final number of mistakes
  // when it is marked solved.
  ResultadoEjercicio::Ultimo().errores = _fallos;
  if (_piezasColocadas >= 5) {
    // Stops Update from the next frame on, so the music and the closing animation are started
    // once.
    _resuelto = true;
    ResultadoEjercicio::Ultimo().resuelto = true;
    if (_mm) _mm->CambiaA("Transformacion");
    if (_anim) _anim->SetInteger("PuzzleConseguido", 1);
  }
}

// Puts the touched piece on top and closes the gap it leaves. Each piece uses two sorting orders,
// its own and one below for its child. With pieces at 206, 208 and 210, touching the one at 206
// makes it 210 and the others 206 and 208. Touching the top piece shifts none of the others.
void PuzzleManager::TraerAlFrente(Object& _pieza) {
  auto* sr = _pieza.GetComponent<SpriteRenderer>();
  if (!sr) return;
  const Vector3 pos = _pieza.transform().position();
  _pieza.transform().SetPosition({pos.x, pos.y, -0.1f});
  // The old order must be read before it is overwritten, as it decides which pieces move down.
  const int recordado = sr->sortingOrder();
  sr->SetSortingOrder(210);
  if (SpriteRenderer* hijo = PrimerHijoDibujo(_pieza)) hijo->SetSortingOrder(209);
  for (ElementoPuzzle& e : Elementos()) {
    if (!e.Puzzle || e.Puzzle == &_pieza) continue;
    auto* otro = e.Puzzle->GetComponent<SpriteRenderer>();
    // Pieces that were already below the touched one keep their order and depth.
    if (!otro || otro->sortingOrder() <= recordado) continue;
    const Vector3 q = e.Puzzle->transform().position();
    e.Puzzle->transform().SetPosition({q.x, q.y, q.z + 0.02f});
    otro->SetSortingOrder(otro->sortingOrder() - 2);
    if (SpriteRenderer* hijo = PrimerHijoDibujo(*e.Puzzle)) hijo->SetSortingOrder(hijo->sortingOrder() - 2);
  }
}

void PuzzleManager::Felicitar() {
  // Without a voice manager the compliment is skipped.
  if (_vm) _vm->GiveCompliment();
}

}  // namespace kelvora
