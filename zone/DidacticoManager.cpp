// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/DidacticoManager.h"

#include <algorithm>

#include "core/PatronesColor.h"
#include "core/KelvoraManager.h"
#include "language/Localizator.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "zone/BannerZona.h"
#include "zone/LecturaZona.h"
#include "zone/ResultadoEjercicio.h"
#include "zone/TileController.h"

namespace kelvora {
namespace {
// Sets up a tile puzzle and counts the tiles that show their right face. Start takes the piece
// count from the zone or from the level's difficulty, has the tiles fill their faces, shows the
// finished picture as a model and passes the count to the animator. From then on PosicionCorrecta
// and PosicionIncorrecta move the count up and down, and the puzzle ends when it equals the number
// of pieces.
constexpr const char* kQuien = "DidacticoManager";
}

DidacticoManager::DidacticoManager() {
  DefineOperation("NombrarForma", [this] { NombrarForma(); });
  DefineOperation("Felicitar", [this] { Felicitar(); });
}

int DidacticoManager::PiezasDesdeMenu(int modo, int dificultad) {
  // Mode 0 with difficulty 2 gives 4 pieces; mode 1 with difficulty 2 gives 8, capped at 6;
  // difficulty 0 gives 0, which becomes 2 below.
  const int piezas = std::min(6, dificultad * (modo == 1 ? 4 : 2));
  // 0 pieces could never be solved; an odd count has no layout.
  if (piezas <= 2) return 2;
  return piezas <= 4 ? 4 : 6;
}

void DidacticoManager::Start() {
  if (platform::Object::Find("GameManager")) {
    BannerZona::HideBanner();
    _gm = KelvoraManager::Instance();
    _mm = MusicManager::Instance();
  } else {
    // Set-up carries on after this call; _gm has not been fetched here, which is why the steps
    // that need it sit behind a null test.
    LoadScene("company");
  }
  _anim = gameObject().GetComponent<platform::Animator>();
  if (_gm) {
    if (_gm->GetZonaDidactica()) {
      const int pedido = _gm->GetPiezasZonaDidactica();
      // Rounds up to a layout that exists: 3 gives 4, 5 gives 6, and anything larger also gives 6.
      _piezasPuzzle = pedido <= 2 ? 2 : pedido <= 4 ? 4 : 6;
      zona::EnRango(pedido, 2, 6, kQuien, "piece count");
    } else {
      // The tile count takes the file's value as it stands (capped at 6 tiles); only a value
      // that gives no tiles at all is out of range here.
      const int dificultad = _gm->DefinicionNivel() ? _gm->DefinicionNivel()->DificultadPuzle : 1;
      if (dificultad < 1)
        platform::Log::Warning(std::string(kQuien) + ": dificultadpuzle " + std::to_string(dificultad) +
                               " gives no tiles, using 2");
      _piezasPuzzle = PiezasDesdeMenu(_gm->ModoJuego(), dificultad);
    }
    // The tiles of every layout are filled, not only those in play.
    for (TileController* t : Tiles)
      if (t) t->RellenaCaras();
    if (Modelo) {
      // The model is the whole picture: piece 0 of a puzzle of one piece.
      Modelo->SetPicture(ObtenerForma(true, 1, 0));
      Modelo->SetColor(ObtenerColor(true));
      PatronesColor::AplicarSegunTinte(*Modelo);
    }
    if (Titulo) Titulo->Localizar(_gm->ObtenerNombreForma());
  }
  if (_anim) _anim->SetInteger("Piezas", _piezasPuzzle);
  ResultadoEjercicio::Empezar("Didactico", 1);
}

std::vector<TileController*> DidacticoManager::TilesEnJuego() const {
  std::vector<TileController*> out;
  for (TileController* t : Tiles)
    if (t && t->PiezasPuzzle == _piezasPuzzle) out.push_back(t);
  return out;
}

void DidacticoManager::PosicionCorrecta() {
  ++_piezasCorrectas;
  // The test is for equality, so reports must balance: a tile reports once when it comes right and
  // once when it leaves. With 4 pieces and 3 right, turning one away and back goes 3, 2, 3, and
  // the last tile then ends it.
  if (_piezasCorrectas == _piezasPuzzle) {
    ResultadoEjercicio::Ultimo().resuelto = true;
    if (_mm) _mm->CambiaA("Transformacion");
    if (_anim) _anim->SetTrigger("End");
  }
}

void DidacticoManager::PosicionIncorrecta() {
  --_piezasCorrectas;
  // The total is stored at each turn away, so the result is current even if the puzzle is never
  // finished.
  ResultadoEjercicio::Ultimo().errores = ++_vueltasAtras;
}

platform::Color DidacticoManager::ObtenerColor(bool correcto) const {
  return _gm ? _gm->ObtenerColor(correcto) : platform::Color::White();
}

std::string DidacticoManager::ObtenerForma(bool correcta, int puzzle, int pieza) const {
  return _gm ? _gm->ObtenerForma(correcta, puzzle, pieza) : std::string();
}

void DidacticoManager::NombrarForma() {
  // The voice manager is fetched at each call, and nothing is said without it or without _gm.
  if (VoiceManager* vm = VoiceManager::Instance()) {
    if (_gm) vm->NameShapeAndColor(_gm->FormaCorrecta(), _gm->ColorCorrecto());
  }
}

void DidacticoManager::Felicitar() {
  if (VoiceManager* vm = VoiceManager::Instance()) vm->GiveCompliment();
}

}  // namespace kelvora
