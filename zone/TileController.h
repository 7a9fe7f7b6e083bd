// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tile of the turning-tile jigsaw: a four-faced block that turns a quarter about its
// horizontal axis, with a little hop, at each tap. Face 0 carries the tile's piece of the wanted
// shape in the wanted colour; the block shows it exactly when its angle is 0.
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class DidacticoManager;

class TileController : public platform::Component {
public:
  TileController();

  /// Dresses the four faces (face 0 right, the others a random other shape and colour).
  void RellenaCaras();
  /// A tap: a quarter turn, unless the tile is turning already.
  void Girar();
  /// Shows the block at `angulo` degrees: faces move and squash as on a turning cube.
  void AplicarGiro(float angulo);
  bool girando() const { return _girando; }
  float angulo() const { return _anguloActual; }
  bool correcta() const { return !_girando && _anguloActual == 0; }
  /// Fingers on the tile turn it (read from the touches, see ToquesZona).
  bool ReactsToTouch() const override { return true; }

  // ---- Fields, in declaration order (set by the scene) ----
  platform::Transform* Pieza = nullptr;
  float VelocidadGiro = 90;
  float Desplazamiento = 0.5f;
  int PiezasPuzzle = 2;
  int PosicionPieza = 0;
  std::array<platform::SpriteRenderer*, 4> Opciones{};
  /// Height of a face in the block's local units (the cube's edge).
  float AltoCara = 2;
  bool _girando = false;
  float _anguloObjetivo = 0;
  float _anguloActual = 0;
  DidacticoManager* _didacticoManager = nullptr;
  platform::ParticleEffect* _fxAcierto = nullptr;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void Buscar();
};

}  // namespace kelvora
