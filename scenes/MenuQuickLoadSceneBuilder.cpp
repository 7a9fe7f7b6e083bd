#include "scenes/MenuQuickLoadSceneBuilder.h"

#include "menus/CargaRapida.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

void MenuQuickLoadSceneBuilder::Build(platform::Scene& scene) {
  platform::Object& camara = scene.CreateObject("Main Camera");
  camara.SetTag("MainCamera");
  camara.transform().SetPosition({0, 0, -10});
  auto& cam = camara.AddComponent<platform::Camera>();
  cam.SetOrthographicSize(5);
  cam.SetBackgroundColor(platform::Palette::Sky(1));
  scene.CreateObject("CargaRapida").AddComponent<CargaRapida>();
}

}  // namespace kelvora
