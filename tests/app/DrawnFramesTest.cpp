// SPDX-License-Identifier: GPL-3.0-or-later
// Real scenes at the screen sizes where pictures are drawn past 1,024 px or wider than the
// screen: every frame checked comes out as the triangles handed to the off-screen surface say
// (drawn again by a plain reference rasterizer), whatever shortcut the surface took for each
// picture. A torn picture, a misplaced slice or a seam along a cut differs over hundreds of pixels
// of one picture; edges may land a pixel apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "gameplay/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "tests/platform/DrawCheck.h"

using namespace kelvora;
using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

constexpr float kDt = 1.f / 60.f;

class DrawnFramesTest : public ::testing::Test {
protected:
  void Open(int w, int h) {
    Log::SetPrinting(false);
    Preferences::OpenAt(":memory:");
    Input::Reset();
    ConfigureResources();
    engine_ = std::make_unique<Engine>();
    auto surface = SdlOffscreenBackend::Create(w, h);
    ASSERT_TRUE(surface);
    auto rec = std::make_unique<RecordingBackend>(std::move(surface));
    rec_ = rec.get();
    InstallEngineSystems(*engine_, std::move(rec), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    Input::Reset();
    DataManager::ProgresoCambiado.Disconnect();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kDt);
  }

  // The last frame: no picture with more pixels unlike its triangles than its outline's length
  // (edges a pixel apart) plus 1 % of what it covers.
  void ExpectFrameAsDrawn(const std::string& moment) {
    SCOPED_TRACE(moment);
    ASSERT_GT(rec_->calls().size(), 3u) << "the scene drew its pictures";
    for (const DrawMismatch& m : CheckFrame(*rec_)) {
      const int allowed = (m.x1 - m.x0 + 1) + (m.y1 - m.y0 + 1) + m.covered / 100;
      EXPECT_LE(m.pixels, std::max(allowed, 40))
          << "call " << m.call << " (a " << m.texW << "x" << m.texH << " picture) differs over [" << m.x0 << ", "
          << m.x1 << "] x [" << m.y0 << ", " << m.y1 << "]";
    }
  }

  std::unique_ptr<Engine> engine_;
  RecordingBackend* rec_ = nullptr;
};

TEST_F(DrawnFramesTest, LevelAndItsPausePanelOnScreens1080PixelsTall) {
  for (auto [w, h] : {std::pair{2400, 1080}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Open(w, h);
    LevelRunOptions run;
    run.level = "2-1";
    std::string error;
    ASSERT_TRUE(StartLevel(*engine_, run, kDt, &error)) << error;
    Steps(150);
    ExpectFrameAsDrawn("play at " + size);
    LevelManager* lm = LevelManager::Instance();
    ASSERT_NE(lm, nullptr);
    lm->Pausar(true);
    Steps(1);
    ExpectFrameAsDrawn("pause panel's first frame at " + size);
    Steps(12);  // held still: drawn from a pre-scaled copy
    ExpectFrameAsDrawn("pause panel at rest at " + size);
    TearDown();
  }
}

TEST_F(DrawnFramesTest, ForestWiderThanTheScreenWhileDragged) {
  const int w = 1600, h = 720;
  Open(w, h);
  DataManager::SetCinematica(1);
  engine_->LoadSceneNow("company");
  Steps(1);
  ASSERT_NE(KelvoraManager::Instance(), nullptr);
  KelvoraManager::Instance()->CancelInvoke("cargarMenu");
  KelvoraManager::Instance()->GuardarPuntuacion(ResultadoEscena::Regreso::Bosque);  // back from the zone: the forest
  engine_->LoadSceneNow("Menu");
  Steps(90);
  ExpectFrameAsDrawn("forest at rest");
  for (int i = 0; i <= 40; ++i) {
    const TouchPhase phase = i == 0 ? TouchPhase::Began : i == 40 ? TouchPhase::Ended : TouchPhase::Moved;
    Input::FeedTouch(0, phase, {w * (0.8f - 0.015f * static_cast<float>(i)), h * 0.5f});
    Steps(1);
    if (i % 10 == 5) ExpectFrameAsDrawn("forest dragged, step " + std::to_string(i));
  }
  Steps(30);
  ExpectFrameAsDrawn("forest after the drag");
}

}  // namespace
