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

  /// The balloons made so far, in the order made.
  const std::vector<platform::Ref<platform::Object>>& globos() const { return _globos; }

protected:
  void OnEnable() override;

private:
  void Lanzar();

  platform::Ref<LevelManager> _lm;
  bool _lanzado = false;
  std::vector<platform::Ref<platform::Object>> _globos;
};

}  // namespace kelvora
