// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drag-and-drop puzzle of scene "Didactico2": five shapes (kind 2) or animals (kind 3) in
// five colours, one of them the wanted shape in the wanted colour, or the numbers 0 to 4 (kind
// 4), each to be dragged onto its own slot. Lives on the scene object "PuzzleManager".
#include <array>
#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/EngineClasses.h"
#include "zone/ElementoPuzzle.h"

namespace kelvora {

class KelvoraManager;
class Localizator;
class MusicManager;
class VoiceManager;
class ArrastreForma;

/// What the puzzle scene's builder gives the manager: filled once, handed over when it is
/// added.
struct PuzzleManagerDef {
  platform::Color ColorPuzzleNumeros = platform::Color::White();
  platform::Object* ContenedorFondos = nullptr;
  platform::Object* ContenedorPuzleFormas = nullptr;
  platform::Object* ContenedorPuzleNumeros = nullptr;
  std::array<float, 3> AyudaPrecisionNivel{0.9f, 0.6f, 0.4f};
  std::array<ElementoPuzzle, 5> ElementosPuzzle;
  std::array<ElementoPuzzle, 5> ElementosPuzzleNumeros;
  platform::Object* Puzzle1Fijo = nullptr;
  Localizator* Titulo = nullptr;
};

class PuzzleManager : public Manager {
public:
  explicit PuzzleManager(PuzzleManagerDef def = {});

  /// Brings a pressed piece to the front; the others keep their order behind it.
  void TraerAlFrente(platform::Object& _pieza);
  /// The voice gives a compliment (called by the end animation).
  void Felicitar();

  /// The set of pieces of this run (numbers for kind 4).
  std::array<ElementoPuzzle, 5>& Elementos();
  ArrastreForma* Pieza(int i);
  /// Pieces let go away from their slot and sent home so far.
  int Fallos() const { return _fallos; }

  const PuzzleManagerDef& def() const { return _def; }
  /// Pieces put in their slot so far.
  int PiezasColocadas() const { return _piezasColocadas; }
  /// The puzzle is done.
  bool resuelto() const { return _resuelto; }

  /// Five different whole numbers 0..4 in the order they were drawn.
  static std::array<int, 5> OrdenAleatorio5();

  /// What the five pieces of a shape or animal puzzle show and where they wait.
  struct Sorteo {
    std::array<int, 5> orden{};    ///< piece i waits at place orden[i]
    std::array<int, 5> formas{};   ///< all different; piece 0 the wanted shape
    std::array<int, 5> colores{};  ///< all different; piece 0 the wanted colour
  };
  /// Draws a puzzle from `formas` shapes (or animals) and `colores` colours.
  static Sorteo Sortear(int forma, int color, int formas, int colores);

protected:
  void Start() override;
  void Update() override;

private:
  // ---- Fields, in declaration order ----
  PuzzleManagerDef _def;
  KelvoraManager* _gm = nullptr;
  VoiceManager* _vm = nullptr;
  MusicManager* _mm = nullptr;
  int _piezasColocadas = 0;
  float PrecisionSeleccionada = 0.9f;
  int formaseleccionada = 0;
  int colorseleccionado = 0;
  platform::SpriteRenderer* _srPuzzle1Fijo = nullptr;
  std::array<platform::Vector3, 5> PuzzlePosicion{};
  std::array<platform::Vector3, 5> HuecoPosicion{};
  std::string SpriteAAsignar;
  platform::Color ColorAAsignar = platform::Color::White();
  platform::Vector3 PosicionAAsignar;
  platform::Animator* _anim = nullptr;
  int _dificultadPuzzle = 0;
  int _tipoPuzzle = 2;
  bool _resuelto = false;

  void VestirFormas();
  void VestirNumeros();

  int _fallos = 0;
  std::array<bool, 5> _volvia{};
};

}  // namespace kelvora
