#include <gtest/gtest.h>

#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "scenes/SceneRegistry.h"

using namespace kelvora;

namespace {

TEST(CompanySceneTest, StartsTheGameManagerAndOpensTheMenu) {
  platform::Preferences::OpenAt(":memory:");
  platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated");
  platform::LogCapture log;
  {
    platform::Engine engine;
    ConnectLayers();
    RegisterGameScenes(engine);
    engine.LoadSceneNow("company");
    KelvoraManager* gm = KelvoraManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->DefinicionColores.size(), 8u);
    EXPECT_EQ(gm->Piezas6.size(), 48u);
    ASSERT_TRUE(gm->DefinicionNivel);
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 50);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_NE(platform::Object::Find("MenuManager"), nullptr);
    EXPECT_EQ(platform::Object::Find("GameManager"), &gm->gameObject());

    // Progress changes reach the progress-sync entry point, which has no instance yet.
    DataManager::SetEstrellas(DataManager::GetEstrellas() + 1, false);
    EXPECT_EQ(log.Count("ProgressManager: Instance is null"), 1);
  }
  EXPECT_EQ(KelvoraManager::Instance(), nullptr);
  DataManager::SetProgressChangedHandler(nullptr);
}

}  // namespace
