// SPDX-License-Identifier: GPL-3.0-or-later
// The window's renderer and the off-screen surface draw the same picture: every frame of three
// scenes goes to both at once and their pixels are compared (a few may differ by a little).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/scene/Engine.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "tests/app/BothBackends.h"

using namespace kelvora;
using namespace kelvora::platform;
using kelvora::testing::BothBackends;

namespace {

constexpr int W = 640, H = 360;

class DrawingPathsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetPrinting(false);
    Preferences::OpenAt(":memory:");
    ConfigureResources();
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setDriver_ = true;
    }
    std::string error;
    offscreen_ = SdlOffscreenBackend::Create(W, H, &error);
    ASSERT_TRUE(offscreen_) << error;
    SdlWindowBackend::Options o;
    o.width = W;
    o.height = H;
    o.vsync = false;
    window_ = SdlWindowBackend::Create(o, &error);
    if (!window_) GTEST_SKIP() << "no window can be opened here: " << error;
    if (window_->width() != W || window_->height() != H) GTEST_SKIP() << "the window is not the size asked for";
    // A window drawn in software would take the off-screen surface's own ways; through SDL's
    // renderer it checks them.
    window_->SetDirectDrawing(false);
    engine_ = std::make_unique<Engine>();
    InstallEngineSystems(*engine_, std::make_unique<BothBackends>(*offscreen_, *window_), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    window_.reset();
    offscreen_.reset();
    if (setDriver_) unsetenv("SDL_VIDEODRIVER");
    DataManager::ProgresoCambiado.Disconnect();
  }

  // Steps `frames` frames, then compares the last one as both backends drew it.
  void ExpectSamePicture(int frames) {
    for (int i = 0; i + 1 < frames; ++i) engine_->Step(1.f / 60.f);
    offscreen_->CaptureNextFrame();
    window_->CaptureNextFrame();
    engine_->Step(1.f / 60.f);
    const auto& a = offscreen_->captured();
    const auto& b = window_->captured();
    ASSERT_EQ(a.size(), static_cast<size_t>(W) * H);
    ASSERT_EQ(b.size(), a.size());
    int differ = 0, coloured = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
        worst = std::max(worst, std::abs(d));
      }
      differ += worst > 24;
      coloured += (a[i] & 0xFFFFFF) != (a[0] & 0xFFFFFF);
    }
    EXPECT_GT(coloured, W * H / 50) << "the scene drew something besides its background";
    // Edges of turned pictures may differ (a graphics card filters them, the software path
    // does not); a torn or missing picture differs over far more.
    EXPECT_LE(differ, W * H / 250) << "pixels unlike between the window and the off-screen surface";
  }

  std::unique_ptr<SdlOffscreenBackend> offscreen_;
  std::unique_ptr<SdlWindowBackend> window_;
  std::unique_ptr<Engine> engine_;
  bool setDriver_ = false;
};

TEST_F(DrawingPathsTest, StartUpScene) {
  engine_->LoadSceneNow("company");
  ExpectSamePicture(2);
}

TEST_F(DrawingPathsTest, ForestMenu) {
  engine_->LoadSceneNow("company");
  ExpectSamePicture(90);  // the start-up scene hands over to the menu after a second
}

TEST_F(DrawingPathsTest, LevelInPlay) {
  LevelRunOptions run;
  run.level = "2-1";
  std::string error;
  ASSERT_TRUE(StartLevel(*engine_, run, 1.f / 60.f, &error)) << error;
  ExpectSamePicture(150);
}

}  // namespace
