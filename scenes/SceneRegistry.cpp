#include "scenes/SceneRegistry.h"

#include "platform/scene/Engine.h"
#include "scenes/CompanySceneBuilder.h"
#include "scenes/GameplaySceneBuilder.h"
#include "scenes/MenuQuickLoadSceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"

namespace kelvora {

void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene("company", &CompanySceneBuilder::Build);
  engine.RegisterScene("Menu", &MenuSceneBuilder::Build);
  engine.RegisterScene("quickLoadScene", &MenuQuickLoadSceneBuilder::Build);
  engine.RegisterScene("Gameplay", &GameplaySceneBuilder::Build);
}

}  // namespace kelvora
