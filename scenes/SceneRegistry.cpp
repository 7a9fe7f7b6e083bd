// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/SceneRegistry.h"

#include "platform/scene/Engine.h"
#include "scenes/CargaSceneBuilder.h"
#include "scenes/CinematicaSceneBuilder.h"
#include "scenes/CompanySceneBuilder.h"
#include "scenes/CreditosSceneBuilder.h"
#include "scenes/EleccionNivelSceneBuilder.h"
#include "scenes/EdicionSceneBuilder.h"
#include "scenes/Didactico2SceneBuilder.h"
#include "scenes/Didactico3SceneBuilder.h"
#include "scenes/DidacticoSceneBuilder.h"
#include "scenes/GameplaySceneBuilder.h"
#include "scenes/MenuQuickLoadSceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"
#include "scenes/ZonaDidacticaSceneBuilder.h"

namespace kelvora {

// Ties each scene name to the static Build function that fills the scene. Only the function's
// address is handed over, so no scene is built by the calls written here. The names are plain
// strings with no single style ("Menu", "company", "quickLoadScene"), and a load has to use the
// exact spelling given here. The name need not follow the class: "quickLoadScene" is built by
// MenuQuickLoadSceneBuilder. A new scene needs its builder's include above and a line here.
void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene("company", &CompanySceneBuilder::Build);
  engine.RegisterScene("Menu", &MenuSceneBuilder::Build);
  engine.RegisterScene("quickLoadScene", &MenuQuickLoadSceneBuilder::Build);
  engine.RegisterScene("Gameplay", &GameplaySceneBuilder::Build);
  engine.RegisterScene("Carga", &CargaSceneBuilder::Build);
  engine.RegisterScene("Cinematica", &CinematicaSceneBuilder::Build);
  engine.RegisterScene("creditos", &CreditosSceneBuilder::Build);
  engine.RegisterScene("EleccionNivel", &EleccionNivelSceneBuilder::Build);
  engine.RegisterScene("ZonaDidactica", &ZonaDidacticaSceneBuilder::Build);
  engine.RegisterScene("Didactico", &DidacticoSceneBuilder::Build);
  engine.RegisterScene("Didactico2", &Didactico2SceneBuilder::Build);
  engine.RegisterScene("Didactico3", &Didactico3SceneBuilder::Build);
  engine.RegisterScene("Edicion", &EdicionSceneBuilder::Build);
}

}  // namespace kelvora
