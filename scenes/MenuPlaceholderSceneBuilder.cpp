#include "scenes/MenuPlaceholderSceneBuilder.h"

#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/PlaceholderNotice.h"

namespace kelvora {

namespace pf = platform;

void MenuPlaceholderSceneBuilder::Build(pf::Scene& scene) {
  pf::Object& camara = scene.CreateObject("Main Camera");
  camara.SetTag("MainCamera");
  camara.transform().SetPosition({0, 0, -10});
  auto& cam = camara.AddComponent<pf::Camera>();
  cam.SetOrthographicSize(5);
  cam.SetBackgroundColor(pf::Palette::Sky(1));

  pf::Object& aviso = scene.CreateObject("MenuProvisional");
  aviso.AddComponent<PlaceholderNotice>().mensaje =
      "Menu: placeholder scene, the forest menu is not built yet";

  pf::Object& titulo = scene.CreateObject("Titulo", &aviso);
  titulo.transform().SetLocalPosition({0, 1, 0});
  auto& texto = titulo.AddComponent<pf::TextMesh>();
  texto.SetFont(pf::Font::Family("Comfortaa"));
  texto.SetSize(1.6f);
  texto.SetColor(pf::Palette::TextDark);
  texto.SetText("Menu");

  pf::Object& nota = scene.CreateObject("Nota", &aviso);
  nota.transform().SetLocalPosition({0, -1, 0});
  auto& linea = nota.AddComponent<pf::TextMesh>();
  linea.SetFont(pf::Font::Family("Comfortaa"));
  linea.SetSize(0.5f);
  linea.SetColor(pf::Palette::TextDark);
  linea.SetText("Placeholder: the forest menu is not built yet");
}

}  // namespace kelvora
