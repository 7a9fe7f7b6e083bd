// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a level file's "minijuego" value makes of the level scene.
namespace kelvora {

enum TipoMinijuego : int {
  /// An ordinary level: catch the target shape (or number) in the target colour.
  kNivelNormal = 0,
  /// Catch the animal drawn for the target shape, in the target colour.
  kMinijuegoAnimales = 1,
  /// Catch any shape in the target colour.
  kMinijuegoFormasVarias = 2,
  /// Catch the target shape in any colour.
  kMinijuegoColoresVarios = 3,
};

}  // namespace kelvora
