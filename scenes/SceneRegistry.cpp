#include "scenes/SceneRegistry.h"

#include "core/DataManager.h"
#include "online/KVUserProgressManager.h"
#include "platform/scene/Engine.h"
#include "scenes/CompanySceneBuilder.h"
#include "scenes/MenuPlaceholderSceneBuilder.h"

namespace kelvora {

void RegisterGameScenes(platform::Engine& engine) {
  DataManager::SetProgressChangedHandler([] { KVUserProgressManager::DataHasChange(); });
  engine.RegisterScene("company", &CompanySceneBuilder::Build);
  engine.RegisterScene("Menu", &MenuPlaceholderSceneBuilder::Build);
}

}  // namespace kelvora
