// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's definition tables, as the start-up scene hands them to the game manager: eight
// shapes, the numbers 0 to 4, eight animal pictures (one per shape index), eight colours, the
// puzzle-piece picture names. Also the words behind every
// voice-clip slot, for the voice generator.
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorDefinition.h"
#include "core/ShapeDefinition.h"

namespace kelvora {

/// One voice clip: its resource name, voice language ("en", "es", "ca") and what it says: the
/// caption of a display key in that language (`clave`), or words with no caption (`texto`).
struct FraseVoz {
  std::string clip;
  std::string idioma;
  std::string clave;
  std::string texto;
};

struct KelvoraManagerDef;

class DefinicionesJuego {
public:
  /// By shape index (Cuadrado 0 .. Pentagono 7).
  static std::vector<ShapeDefinition> Formas();
  static std::vector<ShapeDefinition> Numeros();
  /// By shape index: the animal drawn for that shape.
  static std::vector<ShapeDefinition> Animales();
  static std::vector<ColorDefinition> Colores();
  /// Piece picture names of every shape cut into `piezas` (2, 4 or 6): element p + piezas * f.
  static std::vector<std::string> Piezas(int piezas);
  /// The picture name of piece `pieza` of shape slug `forma` in a cut of `piezas`.
  static std::string NombrePieza(const std::string& forma, int piezas, int pieza);
  /// The file-name slugs of the shapes, by shape index ("cuadrado", ...).
  static std::vector<std::string> NombresFormas();
  /// Puts every table above into the game manager's definition (the fonts per language come
  /// from the language layer).
  static void Asignar(KelvoraManagerDef& gm);
  /// The display key naming shape `forma` in colour `color`, in the Spanish word order and
  /// gender ("Cuadrado azul", "Elipse roja"); "" for an index outside the tables.
  static std::string ClaveFormaYColor(int forma, int color);
  /// The clip that says the instruction whose display key is `clave` (its caption, in voice
  /// language `idioma`); "" for a text that is no instruction.
  static std::string ClipConsigna(std::string_view clave, std::string_view idioma);
  /// Every clip named in the tables above with what it says; the language layer puts the
  /// captions into words (FrasesVozDichas).
  static std::vector<FraseVoz> FrasesVoz();
};

}  // namespace kelvora
