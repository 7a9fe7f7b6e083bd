// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/MenuQuickLoadSceneBuilder.h"

#include "menus/CargaRapida.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {

// Sets up a scene with a sky-coloured camera and one object, whose CargaRapida component does the
// rest once the scene is running.
void MenuQuickLoadSceneBuilder::Build(platform::Scene& scene) {
  plantillas::CamaraPrincipal(scene, platform::Palette::Sky(1));
  scene.CreateObject("CargaRapida").AddComponent<CargaRapida>();
}

}  // namespace kelvora
