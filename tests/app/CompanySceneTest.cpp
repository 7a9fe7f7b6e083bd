#include <gtest/gtest.h>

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

TEST(CompanySceneTest, StartsTheGameManagerAndOpensTheMenuPlaceholder) {
  platform::Preferences::OpenAt(":memory:");
  platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated");
  platform::LogCapture log;
  {
    platform::Engine engine;
    RegisterGameScenes(engine);
    engine.LoadSceneNow("company");
    KelvoraManager* gm = KelvoraManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->DefinicionColores.size(), 8u);
    EXPECT_EQ(gm->Piezas6.size(), 48u);
    ASSERT_TRUE(gm->DefinicionNivel);
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 50);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_NE(platform::Object::Find("MenuProvisional"), nullptr);
    EXPECT_EQ(platform::Object::Find("GameManager"), &gm->gameObject());
    EXPECT_TRUE(log.Contains("Menu: placeholder scene"));

    // Progress changes reach the progress-sync entry point, which has no instance yet.
    DataManager::SetEstrellas(DataManager::GetEstrellas() + 1, false);
    EXPECT_EQ(log.Count("ProgressManager: Instance is null"), 1);
  }
  EXPECT_EQ(KelvoraManager::Instance(), nullptr);
  DataManager::SetProgressChangedHandler(nullptr);
}

}  // namespace

#include "platform/render/TextMesh.h"

namespace {

// Drawn on screen it reads "Menu" over a line saying it is a placeholder (checked by hand in a
// screenshot; rendering text here would report the text rasterizer's caches as leaks).
TEST(CompanySceneTest, MenuPlaceholderSaysSoOnScreen) {
  platform::Preferences::OpenAt(":memory:");
  platform::Engine engine;
  RegisterGameScenes(engine);
  engine.LoadSceneNow("Menu");
  engine.Step(0.02f);
  platform::Object* aviso = platform::Object::Find("MenuProvisional");
  ASSERT_NE(aviso, nullptr);
  std::string shown;
  for (auto* t : aviso->GetComponentsInChildren<platform::TextMesh>()) shown += t->text() + "\n";
  EXPECT_NE(shown.find("Menu"), std::string::npos);
  EXPECT_NE(shown.find("Placeholder"), std::string::npos);
  EXPECT_NE(platform::Object::Find("Main Camera"), nullptr);
  DataManager::SetProgressChangedHandler(nullptr);
}

}  // namespace
