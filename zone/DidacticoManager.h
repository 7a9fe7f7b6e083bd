// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The turning-tile jigsaw of scene "Didactico": the wanted shape in the wanted colour cut into
// 2, 4 or 6 tiles, each showing a wrong face at first; when every tile shows its right face the
// picture is whole and the end plays. Lives on the scene object "DidacticoManager".
#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/math/Color.h"
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class KelvoraManager;
class Localizator;
class MusicManager;
class TileController;

class DidacticoManager : public Manager {
public:
  DidacticoManager();

  /// A tile has come right.
  void PosicionCorrecta();
  /// A tile that was right is being turned away.
  void PosicionIncorrecta();
  /// The wanted colour, or a random other one.
  platform::Color ObtenerColor(bool correcto) const;
  /// Piece `pieza` of the wanted shape (or a random other one) in a puzzle of `puzzle` pieces.
  std::string ObtenerForma(bool correcta, int puzzle, int pieza) const;
  /// The voice names the wanted shape and colour (opening animation).
  void NombrarForma();
  /// The voice gives a compliment (end animation).
  void Felicitar();

  /// Pieces of a run from the puzzle difficulty of the level file: in easy mode (0) 2 per
  /// step, in normal mode (1) 4, at most 6 and at least 2.
  static int PiezasDesdeMenu(int modo, int dificultad);
  /// The tiles of the layout in play.
  std::vector<TileController*> TilesEnJuego() const;

  // ---- Fields, in declaration order (set by the scene) ----
  std::vector<TileController*> Tiles;
  platform::SpriteRenderer* Modelo = nullptr;
  Localizator* Titulo = nullptr;
  KelvoraManager* _gm = nullptr;
  MusicManager* _mm = nullptr;
  int _piezasCorrectas = 0;
  platform::Animator* _anim = nullptr;
  int _piezasPuzzle = 2;
  /// Taps that turned a right tile away again.
  int _vueltasAtras = 0;

protected:
  void Start() override;
};

}  // namespace kelvora
