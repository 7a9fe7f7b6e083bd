// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/CompanySceneBuilder.h"

#include <utility>

#include "core/DefinicionesJuego.h"
#include "core/KelvoraManager.h"
#include "language/Idiomas.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/AdsTemplate.h"
#include "scenes/LogoTemplate.h"
#include "scenes/MusicManagerTemplate.h"
#include "scenes/OnlineTemplate.h"

namespace kelvora {

void CompanySceneBuilder::Build(platform::Scene& scene) {
  platform::Object& gameManager = scene.CreateObject("GameManager");
  KelvoraManagerDef gm;
  DefinicionesJuego::Asignar(gm);
  gm.FuentesIdioma = Idiomas::Fuentes();
  gameManager.AddComponent<KelvoraManager>(std::move(gm));

  MusicManagerTemplate::Create(scene);
  // Something on screen from the very first frame: the camera and the wordmark on the panel
  // colour, with the logo's sounds.
  LogoTemplate::Create(scene);
  AdsTemplate::Create(scene);
  OnlineTemplate::Create(scene);
}

}  // namespace kelvora
