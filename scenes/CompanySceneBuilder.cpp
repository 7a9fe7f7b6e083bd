#include "scenes/CompanySceneBuilder.h"

#include "core/DefinicionesJuego.h"
#include "core/KelvoraManager.h"
#include "language/Idiomas.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/LogoTemplate.h"
#include "scenes/AdsTemplate.h"
#include "scenes/MusicManagerTemplate.h"

namespace kelvora {

void CompanySceneBuilder::Build(platform::Scene& scene) {
  platform::Object& gameManager = scene.CreateObject("GameManager");
  auto& gm = gameManager.AddComponent<KelvoraManager>();
  DefinicionesJuego::Asignar(gm);
  gm.FuentesIdioma = Idiomas::Fuentes();

  MusicManagerTemplate::Create(scene);
  LogoTemplate::Create(scene);
  AdsTemplate::Create(scene);

  // Something on screen from the very first frame: the wordmark on the panel colour.
  platform::Object& camara = scene.CreateObject("Main Camera");
  camara.SetTag("MainCamera");
  camara.transform().SetPosition({0, 0, -10});
  auto& cam = camara.AddComponent<platform::Camera>();
  cam.SetOrthographicSize(5);
  cam.SetBackgroundColor(platform::Palette::Panel);
  platform::Object& logo = scene.CreateObject("Logo");
  auto& dibujo = logo.AddComponent<platform::SpriteRenderer>();
  dibujo.SetPicture("logo/kelvora-normal");
  dibujo.SetSortingLayerName("HUD");
}

}  // namespace kelvora
