// SPDX-License-Identifier: GPL-3.0-or-later
// A surface that draws again only what changed shows, frame after frame, the very picture of one
// drawn whole every frame: real scenes go to both at once and every frame's pixels are compared,
// all of them, exactly. A part left stale, drawn twice (a translucent picture blended over itself),
// cut a pixel off or sampled from other texels shows as pixels unlike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "menus/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "tests/app/BothBackends.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int W = 640, H = 360;

class PartialRedrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::SetPrinting(false);
    Preferences::OpenAt(":memory:");
    Input::Reset();
    ConfigureResources();
    std::string error;
    inPart_ = SdlOffscreenBackend::Create(W, H, &error);
    whole_ = SdlOffscreenBackend::Create(W, H, &error);
    ASSERT_TRUE(inPart_ && whole_) << error;
    // As a window drawn in software: still frames are not drawn again, changed ones only in part.
    inPart_->SetSkipUnchangedFrames(true);
    whole_->SetSkipUnchangedFrames(true);
    inPart_->SetPartialRedraw(true);
    engine_ = std::make_unique<Engine>();
    InstallEngineSystems(*engine_, std::make_unique<kelvora::testing::BothBackends>(*inPart_, *whole_), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    Input::Reset();
    DataManager::ProgresoCambiado.Disconnect();
  }

  // Steps `n` frames, comparing each as both surfaces show it; stops at the first unlike frame.
  void Steps(int n, const std::string& moment) {
    SCOPED_TRACE(moment);
    for (int i = 0; i < n; ++i) {
      engine_->Step(kDt);
      ++frame_;
      ExpectSameFrame();
      if (HasFatalFailure() || HasNonfatalFailure()) return;
      if (inPart_->framesDrawnInPart() > inPartBefore_) ++inPartFrames_;
      inPartBefore_ = inPart_->framesDrawnInPart();
    }
  }

  void ExpectSameFrame() {
    const SDL_Surface* a = inPart_->surface();
    const SDL_Surface* b = whole_->surface();
    int unlike = 0, x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y) {
      const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
      if (std::memcmp(ra, rb, W * 4) == 0) continue;
      for (int x = 0; x < W; ++x)
        if (ra[x] != rb[x]) {
          ++unlike;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    EXPECT_EQ(unlike, 0) << "frame " << frame_ << ": pixels unlike a frame drawn whole over [" << x0 << ", " << x1
                         << "] x [" << y0 << ", " << y1 << "]";
  }

  // A tap at a point given as fractions of the screen (origin bottom-left), as a finger's.
  void Tap(float fx, float fy, const std::string& moment) {
    Input::FeedTouch(0, TouchPhase::Began, {fx * W, fy * H});
    Steps(1, moment);
    Input::FeedTouch(0, TouchPhase::Ended, {fx * W, fy * H});
    Steps(1, moment);
  }

  // Most frames of a moving scene are drawn in part (the test would pass on whole frames alone).
  void ExpectMostlyInPart(int frames) {
    EXPECT_GT(inPartFrames_, frames / 2) << "frames drawn in part, of " << frames;
    inPartFrames_ = 0;
  }

  std::unique_ptr<SdlOffscreenBackend> inPart_, whole_;
  std::unique_ptr<Engine> engine_;
  long long frame_ = 0, inPartBefore_ = 0;
  int inPartFrames_ = 0;
};

TEST_F(PartialRedrawTest, TitleItsSettingsPanelAndTheForest) {
  DataManager::SetCinematica(1);
  engine_->LoadSceneNow("company");
  Steps(140, "start-up scene, then the title");
  ASSERT_NE(MenuManager::Instance(), nullptr);
  ASSERT_EQ(MenuManager::Instance()->estado(), MenuManager::EstadosMenu::Titulo);
  inPartFrames_ = 0;
  Steps(120, "the title, its dragon bouncing");
  ExpectMostlyInPart(120);
  // The settings button (top left): its panel pops up over the title, is held, and closes.
  Tap(0.185f, 0.89f, "settings tapped");
  Steps(90, "settings panel");
  EXPECT_NE(MenuManager::Instance()->estado(), MenuManager::EstadosMenu::Titulo) << "the panel opened";
  Input::FeedKey(Key::Escape, true);
  Steps(1, "panel closed");
  Input::FeedKey(Key::Escape, false);
  Steps(60, "back on the title");
  // Play: the camera flies to the forest, which then keeps moving a little.
  Tap(0.52f, 0.38f, "play tapped");
  Steps(200, "flight to the forest and the forest");
  EXPECT_EQ(MenuManager::Instance()->estado(), MenuManager::EstadosMenu::Bosque);
  inPartFrames_ = 0;
  Steps(60, "the forest");
  ExpectMostlyInPart(60);
}

TEST_F(PartialRedrawTest, FirstRunFilm) {
  engine_->LoadSceneNow("company");
  Steps(2, "start-up scene");
  ASSERT_NE(KelvoraManager::Instance(), nullptr);
  KelvoraManager::Instance()->CancelInvoke("cargarMenu");
  engine_->LoadSceneNow("Cinematica");
  // Its first half, every frame.
  Steps(840, "the film");
  ASSERT_EQ(engine_->activeScene().name(), "Cinematica");
}

TEST_F(PartialRedrawTest, LevelEndWithBalloonsAndTheEndPanel) {
  LevelRunOptions run;
  run.level = "1-1";
  run.mode = 0;
  run.prepare = [](KelvoraManager& gm) {
    ASSERT_TRUE(gm.DefinicionNivel().has_value());
    ContenedorGrupos nivel = *gm.DefinicionNivel();
    if (nivel.Grupos.size() > 3) nivel.Grupos.resize(3);
    nivel.ObjetivoFacil = nivel.ObjetivoNormal = 1;
    gm.SetDefinicionNivel(std::move(nivel));
  };
  EnableAutoplay(*engine_);
  std::string error;
  ASSERT_TRUE(StartLevel(*engine_, run, kDt, &error)) << error;
  for (int i = 0; i < 60 * 40 && !LevelEnded(); i += 30) {
    Steps(30, "the level in play");
    if (HasFailure()) return;
  }
  ASSERT_TRUE(LevelEnded()) << "the level ended within 40 s";
  // The balloons rise, the end panel comes up, the bot pops balloons.
  // The scenery still scrolls behind them: these frames are drawn whole.
  Steps(360, "balloons and the end panel");
}

}  // namespace
