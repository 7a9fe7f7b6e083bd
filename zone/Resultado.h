// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An answer piece of the sums scene: the draggable piece, its number label (a child of the
// piece) and the answer box it must reach.
namespace kelvora::platform {
class Object;
class TextMesh;
}  // namespace kelvora::platform

namespace kelvora {

struct Resultado {
  platform::Object* Elemento = nullptr;
  platform::TextMesh* Cantidad = nullptr;
  platform::Object* Puzzle = nullptr;
};

}  // namespace kelvora
