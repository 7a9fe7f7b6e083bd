// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A level definition as read from "XML/level-<id>": objectives, minigame kind, group movement and
// the group list. The game manager owns the loaded copy; the level engine consumes its groups.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Grupo.h"

namespace kelvora {

class ContenedorGrupos {
public:
  int ObjetivoFacil = 0;
  int ObjetivoNormal = 0;
  int Escenario = 0;
  int GiroFormas = 0;
  /// Chance in percent that a placed shape group moves.
  int MovimientoVertical = 0;
  int MovimientoPowerUps = 0;
  int DificultadPuzle = 0;
  /// 0 an ordinary level; 1, 2 or 3 a minigame of that kind.
  int Minijuego = 0;
  std::vector<Grupo> Grupos;

  /// Reads the text resource "XML/level-" + strNivel. No such resource: nullopt with `error`
  /// left empty. A resource that is not a level file (malformed XML, another root, a number
  /// that is not one): nullopt with `error` saying why; the caller decides the fallback.
  static std::optional<ContenedorGrupos> Load(std::string_view strNivel, std::string* error = nullptr);
  /// Parses level-file text; nullopt with `error` set when it is not a level file.
  static std::optional<ContenedorGrupos> Parse(std::string_view xml, std::string* error = nullptr);

  /// The points objective for the game manager's mode; 0 without a game manager.
  int Objetivo() const;
  /// Occurrences left over all entries.
  int TotalOcurrencias() const;
  /// Some entry places the wanted shape in another colour, so the child must look at the colour
  /// as well as the shape.
  bool ImportaElColor() const;
};

}  // namespace kelvora
