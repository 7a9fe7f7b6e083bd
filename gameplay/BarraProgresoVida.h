#pragma once
// The life bar beside the hero's portrait: green, orange or red by the life left.
// Kept small for now: the three fills are pictures swapped on one renderer.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class BarraProgresoVida : public platform::Component {
public:
  /// Fill pictures by life left.
  std::string MaterialBarraVerde, MaterialBarraNaranja, MaterialBarraRoja;
  platform::Ref<platform::Object> BarraVerde;
  /// Bar lengths per second.
  float VelocidadCrecimiento = 0.5f;

  /// New life (clamped to 0..1); animated unless `inmediato`.
  void ActualizaBarra(float porcentaje, bool inmediato);
  /// Hides the bar, the portrait and the empty bar for the rest of the level.
  void DesaparecerPorBonus();
  float objetivo() const { return _objetivo; }
  bool oculta() const { return _modoBonus; }
  /// The fill picture for the current target.
  const std::string& materialActual() const;

protected:
  void Awake() override;
  void Update() override;

private:
  platform::SpriteRenderer* Relleno() const;

  float _objetivo = 1;
  float _tamActual = 0;
  bool _modoBonus = false;
  platform::Ref<platform::SpriteRenderer> _caldero;
};

}  // namespace kelvora
