// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/AlinearHUD.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Fits objects to the main camera's view. AlinearHUD places its object in Start and again when the
// view's half size differs from the one kept in _vista, while CubrirVista works out its scale and
// centre every frame and writes them only when they differ.
void AlinearHUD::Start() {
  if (!platform::Camera::Main()) {
    platform::Log::Warning("AlinearHUD: no main camera; " + gameObject().name() + " stays where it is");
    return;
  }
  Alinear();
}

void AlinearHUD::LateUpdate() {
  platform::Camera* cam = platform::Camera::Main();
  // If Start found no camera, _vista still holds its initial value, so the first frame with one
  // places the object.
  if (cam && cam->halfExtents() != _vista) Alinear();
}

void AlinearHUD::Alinear() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  // The camera is orthographic and extends its view for the screen's shape.
  _vista = cam->halfExtents();
  const platform::Vector2 centro = cam->transform().position().xy();
  platform::Vector3 p = transform().position();
  // With the camera at x 0, a half width of 8 and Distancia 1, the object goes to -7 on the left
  // or 7 on the right.
  if (Horizontal) p.x = centro.x + (Izquierda ? -(_vista.x - Distancia) : _vista.x - Distancia);
  if (Arriba) p.y = centro.y + _vista.y - DistanciaArriba;
  transform().SetPosition(p);
}

void CubrirVista::LateUpdate() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam || Tamanno.x <= 0 || Tamanno.y <= 0) return;
  const platform::Vector2 vista = cam->halfExtents() * 2.f;
  const float m = Ajustado ? 0.f : Margen * 2;
  platform::Vector3 padre{1, 1, 1};
  if (platform::Transform* t = transform().parent()) padre = t->lossyScale();
  if (padre.x == 0 || padre.y == 0) return;  // a parent popping in from nothing: next frame
  const platform::Vector3 actual = transform().localScale();
  float sx = (vista.x + m) / Tamanno.x, sy = (vista.y + m) / Tamanno.y;
  if (Uniforme) sx = sy = std::max(sx, sy);
  // Dividing by the parent's scale cancels it out: a 16 unit view with Margen 0.5 and a picture 4
  // wide needs 17 / 4 = 4.25, which under a parent at 0.5 becomes a local 8.5.
  const platform::Vector3 escala{sx / padre.x, sy / padre.y, actual.z};
  if (escala.x != actual.x || escala.y != actual.y) transform().SetLocalScale(escala);
  // Centred on the view.
  const platform::Vector3 p = transform().position();
  const platform::Vector2 c = cam->transform().position().xy();
  if (p.x != c.x || p.y != c.y) transform().SetPosition({c.x, c.y, p.z});
}

}  // namespace kelvora
