#include "gameplay/AlinearHUD.h"

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

void AlinearHUD::Start() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) {
    platform::Log::Warning("AlinearHUD: no main camera; " + gameObject().name() + " stays where it is");
    return;
  }
  // The camera is orthographic.
  const float h = cam->aspect() * cam->orthographicSize();
  platform::Vector3 p = transform().position();
  p.x = Izquierda ? -(h - Distancia) : h - Distancia;
  transform().SetPosition(p);
}

}  // namespace kelvora
