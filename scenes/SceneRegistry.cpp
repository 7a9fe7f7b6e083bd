#include "scenes/SceneRegistry.h"

#include "platform/scene/Engine.h"
#include "scenes/CompanySceneBuilder.h"
#include "scenes/GameplaySceneBuilder.h"
#include "scenes/MenuPlaceholderSceneBuilder.h"

namespace kelvora {

void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene("company", &CompanySceneBuilder::Build);
  engine.RegisterScene("Menu", &MenuPlaceholderSceneBuilder::Build);
  engine.RegisterScene("Gameplay", &GameplaySceneBuilder::Build);
}

}  // namespace kelvora
