// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <gtest/gtest.h>

#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "online/KVUserProgressManager.h"
#include "online/TimeManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "scenes/SceneRegistry.h"

using namespace kelvora;

namespace {

// Follows the start-up scene into the menu. Preferences and resources are set before the engine
// exists, and the layers and scenes are connected before the load, because the scene's objects use
// them at once. The engine lives in an inner block so that the state left after its destruction
// can be checked as well.
TEST(CompanySceneTest, StartsTheGameManagerAndOpensTheMenu) {
  platform::Preferences::OpenAt(":memory:");
  platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR, std::string(KELVORA_BINARY_DIR) + "/generated");
  platform::LogCapture log;
  {
    platform::Engine engine;
    ConnectLayers();
    RegisterGameScenes(engine);
    // The film seen already: the menu stays (its first showing is the start-up tests' matter).
    DataManager::SetCinematica(1);
    engine.LoadSceneNow("company");
    KelvoraManager* gm = KelvoraManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->DefinicionColores().size(), 8u);
    EXPECT_EQ(gm->def().Piezas6.size(), 48u);
    ASSERT_TRUE(gm->DefinicionNivel());
    // 60 steps of 1/50 s make 1.2 s of game time, within which the start-up scene must have given
    // way to the menu.
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 50);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_NE(platform::Object::Find("MenuManager"), nullptr);
    // Comparing addresses shows that the manager made by the start-up scene lived through the
    // change of scene and was not replaced by a second one.
    EXPECT_EQ(platform::Object::Find("GameManager"), &gm->gameObject());

    // The start-up scene made progress sync, which records every saved change of progress.
    ASSERT_NE(KVUserProgressManager::Instance(), nullptr);
    ASSERT_NE(TimeManager::Instance(), nullptr);
    // One more than the stored count makes this a real change whatever the store held.
    const int estrellas = DataManager::GetEstrellas() + 1;
    DataManager::SetEstrellas(estrellas, false);
    EXPECT_EQ(log.Count("ProgressManager: Instance is null"), 0);
    EXPECT_NE(DataManager::KVProgressStatusJSON().find("\"stars\":" + std::to_string(estrellas)), std::string::npos);
  }
  // The engine is gone here; an instance pointer still set would dangle for the tests that follow.
  EXPECT_EQ(KelvoraManager::Instance(), nullptr);
  // The hook is static and outlives the engine, so it is emptied by hand to keep later saves from
  // calling into this test's wiring.
  DataManager::ProgresoCambiado.Disconnect();
}

}  // namespace

#include "platform/render/Palette.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/ui/UiSystem.h"

namespace {

// The start-up scene shows its picture in its very first frame, not a blank window.
TEST(CompanySceneTest, FirstFrameShowsTheWordmark) {
  platform::Preferences::OpenAt(":memory:");
  platform::Engine engine;
  std::string error;
  auto backend = platform::SdlOffscreenBackend::Create(480, 270, &error);
  ASSERT_TRUE(backend) << error;
  // The engine's display takes over the backend below, so this plain pointer is kept for reading
  // pixels; it holds only as long as the engine does.
  auto* screen = backend.get();
  platform::UiSystem::InstallDisplay(engine, std::move(backend));
  ConnectLayers();
  RegisterGameScenes(engine);
  engine.LoadSceneNow("company");
  // A single step, since the picture must be there in the first frame.
  engine.Step(0.02f);
  int dark = 0, background = 0;
  for (int y = 0; y < 270; y += 2)
    for (int x = 0; x < 480; x += 2) {
      const platform::Color c = screen->PixelAt(x, y);
      if (c.r + c.g + c.b < 0.9f) ++dark;  // the letters' outline
      // Colour channels run from 0 to 1, so 0.02 allows about five steps of an 8-bit channel, room
      // for rounding.
      if (std::fabs(c.r - platform::Palette::Panel.r) < 0.02f && std::fabs(c.b - platform::Palette::Panel.b) < 0.02f)
        ++background;
    }
  EXPECT_GT(dark, 200);
  // Every second pixel both ways gives 240 x 135 = 32400 samples, so more than 16200 must be panel
  // colour.
  EXPECT_GT(background, 240 * 135 / 2) << "the wordmark sits on the panel colour";
  DataManager::ProgresoCambiado.Disconnect();
}

}  // namespace
