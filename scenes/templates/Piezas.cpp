// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/Piezas.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace kelvora::plantillas {


// Assembles the parts the scene builders are made of: each function creates an object, or takes
// one, adds a component, sets it up and returns a reference for further changes. New objects are
// created through the parent's own scene, so a child always lands in the same scene as its parent.
// The functions keep no state.
Object& Hijo(Object& padre, std::string nombre, platform::Vector3 posicion) {
  Object& o = padre.scene().CreateObject(std::move(nombre), &padre);
  o.transform().SetLocalPosition(posicion);
  return o;
}

Object& PiezaUI(Object& padre, std::string nombre, platform::Vector2 posicion, platform::Vector2 tamanno,
                platform::Vector2 ancla) {
  Object& o = padre.scene().CreateObject(std::move(nombre), &padre);
  auto& rt = o.AddComponent<platform::RectTransform>();
  rt.SetAnchor(ancla);
  rt.SetPivot(ancla);
  rt.SetAnchoredPosition(posicion);
  rt.SetSizeDelta(tamanno);
  return o;
}

// With no `padre` the null pointer is passed on to CreateObject, and `lugar` is a local position,
// so under a parent it counts from that parent.
platform::Camera& CamaraPrincipal(platform::Scene& scene, platform::Color fondo, Object* padre, platform::Vector3 lugar,
                                  float alto) {
  Object& camara = scene.CreateObject("Main Camera", padre);
  camara.SetTag("MainCamera");
  camara.transform().SetLocalPosition(lugar);
  auto& cam = camara.AddComponent<platform::Camera>();
  cam.SetOrthographicSize(alto);
  cam.SetBackgroundColor(fondo);
  return cam;
}

// An empty `picture` leaves the renderer without one, so that a caller can set it later; layer,
// order and tint are applied either way.
platform::SpriteRenderer& Dibujo(Object& o, const std::string& picture, const std::string& capa, int orden,
                                 platform::Color tinte) {
  auto& sr = o.AddComponent<platform::SpriteRenderer>();
  if (!picture.empty()) sr.SetPicture(picture);
  sr.SetSortingLayerName(capa);
  sr.SetSortingOrder(orden);
  sr.SetColor(tinte);
  return sr;
}

// The collision layer is set on the object itself, so it replaces the layer the object had before.
platform::BoxCollider& Caja(Object& o, platform::Vector2 tamanno, int capa, bool trigger) {
  o.SetLayer(capa);
  auto& c = o.AddComponent<platform::BoxCollider>();
  c.SetSize(tamanno);
  c.SetTrigger(trigger);
  return c;
}

platform::TextMesh& Texto(Object& o, const std::string& texto, float tamanno, platform::Color color,
                          const std::string& capa, int orden) {
  auto& t = o.AddComponent<platform::TextMesh>();
  t.SetText(texto);
  t.SetSize(tamanno);
  t.SetColor(color);
  t.SetSortingLayerName(capa);
  t.SetSortingOrder(orden);
  return t;
}

}  // namespace kelvora::plantillas
