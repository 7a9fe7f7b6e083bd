// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting dots under an operand of the sums: as many dots as its label shows (rows of five),
// so a child who does not read numbers yet can count. It follows the label by itself.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class PuntosCantidad : public platform::Component {
public:
  platform::TextMesh* Etiqueta = nullptr;
  /// The dot objects, children of this one; more than the largest operand.
  std::vector<platform::Object*> Puntos;
  /// Distance between dots, world units.
  float Separacion = 0.5f;
  static constexpr int kPorFila = 5;

  int mostrados() const { return _mostrados; }

protected:
  void LateUpdate() override;

private:
  int _mostrados = -1;
};

}  // namespace kelvora
