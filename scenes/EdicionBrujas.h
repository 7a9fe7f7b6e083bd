// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each witch is made of in the witch-building scene, cut from the very pictures the forest
// shows for her states ("menu/bruja-<w>-<s>"). Each of those pictures is a stack of named groups
// (<g id="vestido">, "sombrero", "cara" ...) in one drawing order; a group that looks different
// from one state to the next is a part the child places. The scene draws the witch as those
// groups, one picture each, so the witch she starts as and the witch she is built into are
// exactly the forest's pictures of the state she leaves and of the state she reaches
// (docs/art-edicion.md).
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::edicion {

/// One look of one group of a witch's picture, as it is drawn from state `desde` on until a
/// later state changes it.
struct VersionGrupo {
  std::string grupo;          ///< the group's id in the forest pictures ("vestido")
  int desde = 1;              ///< the first state that shows this look
  std::string nombre;         ///< object name on the witch, unique per witch ("vestido-2")
  std::string dibujo;         ///< picture resource name ("edicion/bruja-1/vestido-2")
  platform::Vector2 tamanno;  ///< picture size, world units (before the witch's scale)
  platform::Vector2 lugar;    ///< centre on the witch, her units (origin at her picture's middle)
  int orden = 0;              ///< the group's place in the drawing order, from 0
};

/// A witch as cut from her forest pictures.
struct BrujaCortada {
  std::vector<VersionGrupo> versiones;
  /// For each state s (index s − 1): the index in `versiones` of every group she shows then,
  /// in drawing order.
  std::vector<std::vector<int>> estados;
};

/// Groups that are no part to place: they change by themselves when the last part lands (the
/// sparkles of joy round a finished witch).
bool EsReaccion(const std::string& grupo);

/// The witch's last state: 4, 5, 6, 5, 5, 5 for witches 1 to 6 (0 for any other number).
int UltimoEstado(int bruja);
/// The forest's picture of witch `bruja` in state `estado`.
std::string DibujoBosque(int bruja, int estado);
/// Witch `bruja` cut from her pictures, once per run; her group pictures are registered with
/// the picture library under their `dibujo` names on every call. A picture that cannot be read
/// is logged and leaves that state (and the changes from and to it) empty.
const BrujaCortada& Bruja(int bruja);
/// The parts witch `bruja` gains when she leaves `estado` (1 to her last state − 1), in the order
/// they are placed (the drawing order): indexes into Bruja(bruja).versiones. Empty outside that
/// range.
std::vector<int> Cambio(int bruja, int estado);

/// Cuts one picture's SVG text into its groups: each top-level <g id> is a group (anything drawn
/// outside a group is one group of its own, named "#<n>"). Exposed for the tests.
struct GrupoSvg {
  std::string id;
  std::string contenido;  ///< the group's elements as SVG text
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< what it may cover, in view-box units, inside the view box
};
struct DibujoSvg {
  float vx = 0, vy = 0, vw = 0, vh = 0;  ///< the view box
  float ancho = 0, alto = 0;             ///< width and height, pixels at the reference screen
  std::vector<GrupoSvg> grupos;          ///< in drawing order
};
/// false (with `error` set) when the text is no SVG with a view box and a size.
bool LeerDibujo(const std::string& svg, DibujoSvg& out, std::string* error = nullptr);
/// An SVG of group `g` alone, cut to its box (snapped outwards to whole reference pixels), with
/// its size in world units and its centre in the whole picture's world units.
std::string SvgDeGrupo(const DibujoSvg& d, const GrupoSvg& g, platform::Vector2* tamanno, platform::Vector2* lugar);

/// The witch is drawn this much larger than her pictures.
inline constexpr float kEscalaBruja = 1.3f;

}  // namespace kelvora::edicion
