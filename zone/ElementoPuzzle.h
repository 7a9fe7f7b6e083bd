// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One piece of the drag-and-drop puzzle: its slot, the draggable piece, its shadow and what it shows.
namespace kelvora::platform {
class Object;
}

namespace kelvora {

struct ElementoPuzzle {
  platform::Object* Elemento = nullptr;  ///< the slot, an outline of the piece's picture
  platform::Object* Puzzle = nullptr;    ///< the draggable piece (ArrastreForma and a collider)
  platform::Object* Sombra = nullptr;    ///< the slot's shadow
  int forma = 0;
  int color = 0;
  int numero = 0;
};

}  // namespace kelvora
