#include "scenes/CompanySceneBuilder.h"

#include "core/DefinicionesJuego.h"
#include "core/KelvoraManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/MusicManagerTemplate.h"

namespace kelvora {

void CompanySceneBuilder::Build(platform::Scene& scene) {
  platform::Object& gameManager = scene.CreateObject("GameManager");
  auto& gm = gameManager.AddComponent<KelvoraManager>();
  gm.DefinicionColores = DefinicionesJuego::Colores();
  gm.DefinicionFormas = DefinicionesJuego::Formas();
  gm.DefinicionFormasAnimal = DefinicionesJuego::Animales();
  gm.DefinicionNumeros = DefinicionesJuego::Numeros();
  gm.Piezas2 = DefinicionesJuego::Piezas(2);
  gm.Piezas4 = DefinicionesJuego::Piezas(4);
  gm.Piezas6 = DefinicionesJuego::Piezas(6);
  gm.FuentesIdioma = DefinicionesJuego::Fuentes();

  MusicManagerTemplate::Create(scene);
}

}  // namespace kelvora
