/*
 * Puts one object in the scene and gives its notice component the message; no camera or other
 * object is made here.
 */
#include "scenes/MenuPlaceholderSceneBuilder.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/PlaceholderNotice.h"

namespace kelvora {

void MenuPlaceholderSceneBuilder::Build(platform::Scene& scene) {
  platform::Object& aviso = scene.CreateObject("MenuProvisional");
  aviso.AddComponent<PlaceholderNotice>().mensaje =
      "Menu: placeholder scene, the forest menu is not built yet";
}

}  // namespace kelvora
