// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A group of pieces made from one formation template: counts its catches, gives the completion
// bonus, and comes round again (25 units behind the end of the level's content) when the level
// repeats.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class FeedbackTexto;
class FXPool;
class LevelManager;
class ShapeController;

class GroupController : public platform::Component {
public:
  // ---- Fields, in declaration order (margins in world units of the group's template) ----
  float EspacioAntes = 1;
  float EspacioDespues = 1;
  float EspacioEncima = 1;
  float EspacioDebajo = 1;
  /// A pooled minigame group: never brought round.
  bool Minijuego = false;

  void AplicarEscala(float escala);
  void SetForma(int forma, int color, bool buena, bool movimiento, bool estrella, bool animal);
  void SetPowerUP(int powerUP);
  /// A piece of this group arrived (or a power-up was touched).
  void FormaRecogida();
  void ActivarTodos();
  void ActivarColliders();

  const std::vector<ShapeController*>& Piezas() const { return _shapeControllers; }
  bool correcto() const { return _correcto; }
  int formasRestantes() const { return _formasRestantes; }
  int numFormas() const { return _numFormas; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  platform::Ref<LevelManager> _levelManager;
  std::vector<ShapeController*> _shapeControllers;  // children of this object: live as long as it does
  bool _correcto = false;
  bool _estrella = false;
  int _powerUP = -1;
  int _numFormas = 0;
  int _formasRestantes = 0;
  platform::Ref<FXPool> _fxPool;
  platform::Ref<FeedbackTexto> _ftFeedback;
};

}  // namespace kelvora
