// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece the child drags with one finger (or the mouse): pressed, it comes to the front and
// follows that finger with the offset it was taken at; let go away from its place, it waits two
// seconds and flies home; placed, it swells and settles. A second finger never takes a piece
// that a first one holds. The puzzle and sums pieces differ only in the controller they tell.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {
class Collider;
}

namespace kelvora {

class ArrastrePieza : public platform::Component {
public:
  ArrastrePieza();

  /// The present position becomes home.
  void ActualizaPosicionInicial();
  /// The piece is in place: it stops flying back, swells once and stays.
  void Celebrar();
  /// The finger holding the piece, -1 when none.
  int dedo() const { return _dedo; }
  /// Lets go of the finger holding the piece: it must come down on the piece again to take it.
  /// A piece whose collider goes off (placed, or its exercise closed) lets go by itself.
  void Soltar() { _dedo = -1; }
  /// Whether the piece's collider is on (placed and closed pieces have it off).
  bool activa() const;
  /// A finger on a free piece takes it (read from the touches, see ToquesZona).
  bool ReactsToTouch() const override { return activa(); }

  // ---- Fields, in declaration order ----
  platform::Vector3 screenPoint;
  platform::Vector3 offset;
  float posicion_raton_x = 0;
  float posicion_raton_y = 0;
  bool celebrando = false;
  float progresoCelebracion = 0;
  platform::Vector3 escalaInicial = platform::Vector3::One();
  bool volviendo = false;
  bool moviendo = false;
  bool colocada = false;
  platform::Vector3 posInicial;
  float ultimoMovimiento = 0;
  static constexpr float tiempoReposo = 2.0f;

  /// Pointer margins in pixels: sides, bottom, top.
  static constexpr float kMargenLados = 30, kMargenAbajo = 20, kMargenArriba = 50;
  /// Speed of the flight home, units per second, and how near counts as home.
  static constexpr float kVelocidadVuelta = 20, kLlegada = 0.01f;

protected:
  void Awake() override;
  void Update() override;

  /// Pressed: the controller brings this piece to the front.
  virtual void TraerAlFrente() = 0;

private:
  void Pulsar(platform::Vector2 pantalla);
  void Arrastrar(platform::Vector2 pantalla);

  int _dedo = -1;
};

}  // namespace kelvora
