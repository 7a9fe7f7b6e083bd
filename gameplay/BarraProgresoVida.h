// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The life bar beside the hero's portrait: a horizontal fill, cropped by its texture scale,
// green, orange or red by the life left; the portrait pulses (reddening on a loss) when an
// animated change starts. In the bonus run and in minigames it is hidden for good.
#include <string>

#include "platform/scene/EngineClasses.h"
#include "uianim/RellenoBarra.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class BarraProgresoVida : public platform::Component {
public:
  /// The fill's looks by life left: pictures of the fill in green, orange and red.
  std::string MaterialBarraVerde, MaterialBarraNaranja, MaterialBarraRoja;
  platform::Ref<platform::Object> BarraVerde;
  platform::Ref<platform::ParticleEffect> Celebracion;
  /// Bar lengths per second.
  float VelocidadCrecimiento = 0.1f;
  int OrderInLayer = 0;

  /// New life (clamped to 0..1); animated unless `inmediato`.
  void ActualizaBarra(float porcentaje, bool inmediato);
  /// Hides the bar, the portrait and the empty bar for the rest of the level.
  void DesaparecerPorBonus();
  float objetivo() const { return _relleno.objetivo; }
  float tamActual() const { return _relleno.tamActual; }
  bool palpitando() const { return _relleno.palpito.activo; }
  bool oculta() const { return _modoBonus; }
  /// The fill picture for the current target.
  const std::string& materialActual() const;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  platform::SpriteRenderer* Relleno() const;

  // Horizontal; the target starts full and the fill empty, so the bar fills as a level opens.
  RellenoBarra _relleno{true, 1, 0, {}};
  bool _modoBonus = false;
};

}  // namespace kelvora
