// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/CargaSceneBuilder.h"

#include <memory>

#include "menus/LoadCompany.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {

using namespace plantillas;

// Puts the camera, the wheel, an Animator and LoadCompany under one root object, with a one-state
// controller whose clip serves only as a timer.
void CargaSceneBuilder::Build(platform::Scene& scene) {
  platform::Object& raiz = scene.CreateObject("LoadCompany");
  CamaraPrincipal(scene, Palette::Sky(1), &raiz);

  platform::Object& rueda = Hijo(raiz, "Cargando", {0, 0, 0});
  rueda.transform().SetLocalScale({1.4f, 1.4f, 1});
  Dibujo(rueda, "inicio/cargando", "UI", 10);

  auto c = std::make_shared<platform::AnimatorController>("Carga");
  auto clip = platform::AnimationClip::Make(kEspera, false);
  // The event sits at the clip's very end, 0.8 seconds in; both use kEspera, so they move
  // together.
  clip->Event(kEspera, "CargaRetardada");
  c->AddState("Carga", clip);
  raiz.AddComponent<platform::Animator>(c);
  auto& lc = raiz.AddComponent<LoadCompany>();
  // Set once AddComponent has returned, so LoadCompany's constructor cannot rely on it.
  lc._loading = &rueda;
}

}  // namespace kelvora
