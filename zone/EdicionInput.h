// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input of witch building: a finger (or the mouse) that goes down on a part takes the part in
// play; the part follows the finger, goes to its place as soon as the finger reaches the witch or
// is let go over her, and flies back where it started when let go anywhere else. Only the finger
// that took the part moves it. After five seconds without a part held the pointing hand shows.
//
// Touches and the mouse are read apart: the scene turns off touches reported as the mouse while
// it runs (and gives the setting back when it goes).
#include "platform/anim/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class EdicionManager;

class EdicionInput : public platform::Component {
public:
  /// Physics layer masks of the parts and of the witch.
  int MascaraParte = 0;
  int MascaraBruja = 0;
  /// −1 no part held, 0 held by the mouse, n + 1 held by the touch of finger n.
  int _idToque = -1;
  platform::Ref<platform::Camera> _camara;
  platform::Ref<EdicionManager> _em;
  platform::Ref<platform::Animator> _animDedo;
  float _tiempoInactivo = 0;

  /// Whether a screen point hits a part (no part held) or the witch (a part held).
  bool checkParte(platform::Vector2 posicion) const;

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  /// A finger (or the mouse) let go at `posicion`: onto the witch or back.
  void Soltar(EdicionManager& em, platform::Vector2 posicion);
  /// A finger still down at `posicion`: onto the witch at once, or followed.
  void Seguir(EdicionManager& em, platform::Vector2 posicion);
  void MostrarDedo(bool mostrar);

  bool _tocaba = true;
  bool _cambioRaton = false;
};

}  // namespace kelvora
