// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A level id as the game names its level files ("XML/level-" + id): a witch number, "-" and her
// state ("1-1", "3-4"), or a witch number and "-mj" for her minigame ("2-mj").
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

struct NivelId {
  static constexpr int kPrimeraBruja = 1;
  static constexpr int kUltimaBruja = 6;
  /// The highest state an id may name; the level files stop well before it.
  static constexpr int kUltimoEstado = 9;

  int bruja = 1;
  /// 1 or more; unused (kept at 1) for a minigame.
  int estado = 1;
  bool minijuego = false;

  static NivelId Nivel(int bruja, int estado) { return {bruja, estado, false}; }
  static NivelId Minijuego(int bruja) { return {bruja, 1, true}; }

  /// Reads "W-S" (witch 1..6, state 1..9) or "W-mj"; nothing, with `error` set when given, for
  /// any other text.
  static std::optional<NivelId> Parse(std::string_view texto, std::string* error = nullptr);
  /// "W-S" or "W-mj".
  std::string Texto() const;

  bool operator==(const NivelId&) const = default;
};

}  // namespace kelvora
