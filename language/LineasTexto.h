// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a translated text keeps to the room its scene gave it: drawn at its own size when it fits;
// otherwise broken onto a second line (at the space, or between the characters of Chinese and
// Japanese, that best balances the two lines) when that lets it stay larger; only then drawn
// smaller until it fits. A text that already has lines of its own is not broken again.
#include <string>

#include "platform/math/Vector2.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

struct LineasTexto {
  /// Lays `original` out on `texto` within `caja` (world units, before the object's scale; a
  /// height of 0 means one line only, with no limit on its height) at `tamanno` em at most.
  /// Returns the size drawn.
  static float Ajustar(platform::TextMesh& texto, const std::string& original, float tamanno, platform::Vector2 caja);
  /// `texto` broken where its longer line comes out the shortest: at a space, or between two
  /// characters of Chinese or Japanese; `texto` unchanged when it has no such place.
  static std::string EnDosLineas(platform::TextMesh& medida, const std::string& texto);
};

}  // namespace kelvora
