// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The balloon shower after a completed level: when its object is first switched on it lets 21
// balloons rise from below the screen, of two kinds, sizes and five colours, each drawn in front
// of the one before; the 1st, 5th, 9th, 13th, 17th and 21st hold a star.
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace kelvora {

class LevelManager;

class GlobosManager : public platform::Component {
public:
  /// Balloon templates; the first two are used. Each root carries a sprite, a dynamic body
  /// whose gravity scale is the template's value, and children "brillo1" and "brillo2".
  std::vector<platform::Template> PlantillasGlobo;
  int numberOfObjects = 21;
  /// Balloon colours; the first five are used.
  std::vector<platform::Color> ColoresGlobos;
  /// Multiplies the drawn size (0.5 to 0.8): a balloon must be big enough for a small finger.
  float EscalaGlobos = 1;
  /// Half-width of the middle band (world units from the view's centre) the balloons keep out
  /// of, so they never float over the end screen's buttons; 0 lets them rise anywhere. With a
  /// band, the drawn x (-8 to 7) picks a place in the left (x < 0) or the right lane between
  /// the band and the view's side.
  float AnchoLibre = 0;

  /// The balloons made so far, in the order made.
  const std::vector<platform::Ref<platform::Object>>& globos() const { return _globos; }

protected:
  void OnEnable() override;
  /// Where a balloon drawn at `x` rises when the middle band is kept free.
  float EnCarril(float x, float escala) const;

private:
  void Lanzar();

  platform::Ref<LevelManager> _lm;
  bool _lanzado = false;
  std::vector<platform::Ref<platform::Object>> _globos;
};

}  // namespace kelvora
