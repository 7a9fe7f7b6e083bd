// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fingers on the zone's pieces and tiles. Every finger is seen on its own (the mouse counts as
// finger 0), so two fingers can work two pieces at once; a finger belongs to the nearest
// collider under the point where it came down.
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace kelvora::platform {
class Object;
}

namespace kelvora {

class ToquesZona {
public:
  /// Ids of the fingers that came down on `objeto` (its own colliders) this frame.
  static std::vector<int> NuevosSobre(const platform::Object& objeto);
  /// The finger with that id, or nullptr once it has left the screen.
  static const platform::Touch* Dedo(int fingerId);
  /// The world point under a screen point (on the plane z = 0).
  static platform::Vector3 Mundo(platform::Vector2 pantalla);
};

}  // namespace kelvora
