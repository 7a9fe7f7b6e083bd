#pragma once
// What each witch is made of in the witch-building scene: the parts that each change of state
// adds to her look, with their pictures, sizes and places on her (the pictures are listed in
// docs/art-edicion.md).
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::edicion {

/// One kind of part as it sits on a witch.
struct PiezaBruja {
  std::string nombre;   ///< object name on the witch, unique per witch ("sombrero", "zapato-d")
  std::string dibujo;   ///< picture resource name
  platform::Vector2 tamanno;  ///< picture size, world units (before the witch's scale)
  platform::Vector2 lugar;    ///< centre on the witch, her own units (origin at her middle)
  int orden = 0;        ///< drawing order on the witch ("Game" layer)
  bool espejo = false;  ///< mirrored (the right shoe)
};

/// The witch's last state: 4, 5, 6, 5, 5, 5 for witches 1 to 6.
int UltimoEstado(int bruja);
/// The parts that witch `bruja` gains when she leaves `estado` (1 to her last state − 1), in the
/// order they are placed; empty outside that range.
std::vector<PiezaBruja> Cambio(int bruja, int estado);
/// The witch's own picture as she starts (state 1).
std::string DibujoBase(int bruja);

/// The witch is drawn this much larger than her pictures.
inline constexpr float kEscalaBruja = 1.3f;

}  // namespace kelvora::edicion
