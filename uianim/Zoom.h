// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A camera zoom: in ZoomTime seconds the camera glides to a point (z −10) and an orthographic
// size, in a straight line, moving the parallax layers beside it by its own movement each frame.
// Every zoom that ends tells the subscribers of the one shared ZoomEndEvent.
#include <functional>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "uianim/ParallaxSet.h"

namespace kelvora {

class Zoom : public platform::Component {
public:
  float ZoomTime = 1.f;
  bool _zooming = false;
  float _progress = 0;
  platform::Vector3 _posicionInicial, _posicionFinal;
  float _sizeInicial = 5, _sizeFinal = 5;
  ParallaxSet* _parallax = nullptr;

  void ZoomStart(platform::Vector3 _destino, float _cameraSize);

  /// ZoomEndEvent: subscribing returns an id for leaving it.
  static int SubscribeZoomEnd(std::function<void()> listener);
  static void LeaveZoomEnd(int id);

protected:
  void Start() override;
  void Update() override;
};

}  // namespace kelvora
