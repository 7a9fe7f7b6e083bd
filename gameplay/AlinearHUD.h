// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps an object `Distancia` units in from the left or right side of the main camera's view,
// whatever the screen's aspect; optionally also `DistanciaArriba` units down from the top of the
// view. The sides are those of the view as drawn (a screen narrower than the reference shows
// more above and below, not less at the sides). Placed when the scene starts and again whenever
// the screen changes shape.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class AlinearHUD : public platform::Component {
public:
  bool Izquierda = true;
  /// World units from the side.
  float Distancia = 1;
  /// Off: x stays (an object that only keeps to the top edge).
  bool Horizontal = true;
  /// On: y is kept `DistanciaArriba` world units below the top of the view.
  bool Arriba = false;
  float DistanciaArriba = 0;

  /// Places the object now for the view as it stands.
  void Alinear();

protected:
  void Start() override;
  void LateUpdate() override;

private:
  platform::Vector2 _vista{};  // the half view it was placed for
};

/// Stretches its object so that a picture `Tamanno` world units across (at scale 1) covers the
/// main camera's whole view with `Margen` to spare on every side, whatever its parents' scale
/// (a veil inside a screen that pops in still covers the screen). `Ajustado` fits the view
/// exactly instead (a frame round the screen edges).
class CubrirVista : public platform::Component {
public:
  platform::Vector2 Tamanno{1, 1};
  float Margen = 0.5f;
  bool Ajustado = false;
  /// One scale for both axes, the larger one (a sky keeps its sun round).
  bool Uniforme = false;

protected:
  void LateUpdate() override;
  void Start() override { LateUpdate(); }
};

}  // namespace kelvora
