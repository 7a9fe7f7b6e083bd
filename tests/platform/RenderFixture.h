// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine drawing into a small off-screen surface (16:9, 18 pixels per world unit with the
// default camera), with a camera object and the test pictures of assets/pictures/test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace kelvora::platform::testing {

// Shared support for drawing tests: an engine renders into an off-screen surface, and tests read
// back pixels at world positions and compare colours with a tolerance. SetUp resets the static
// input and picture state, installs the display, loads an empty scene and adds the camera, in that
// order. A test then adds objects, calls Frame to draw and At to sample.
inline bool Near(Color a, Color b, float tolerance = 0.08f) {
  // Alpha is not compared. With channels from 0 to 1, the default tolerance is about 20 steps of
  // 255.
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class RenderFixture : public ::testing::Test {
protected:
  static constexpr int W = 320, H = 180;

  void SetUp() override {
    Input::Reset();
    PictureLibrary::SetRoot(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures");
    PictureLibrary::Clear();
    auto backend = SdlOffscreenBackend::Create(W, H);
    ASSERT_TRUE(backend);
    // The raw pointer is taken before ownership moves to the display, so tests can still read
    // pixels.
    offscreen = backend.get();
    render = &UiSystem::InstallDisplay(engine, std::move(backend));
    engine.RegisterScene("Test", [this](Scene& s) { scene = &s; });
    // Loading runs the callback that fills in `scene`, which the next line dereferences.
    engine.LoadSceneNow("Test");
    Object& camObject = scene->CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.transform().SetLocalPosition({0, 0, -10});
    camera = &camObject.AddComponent<Camera>();
    camera->SetBackgroundColor(background);
  }

  /// Pixel at a world point in the last frame.
  Color At(Vector2 world) const {
    // With the default camera, world (1, 0) lands at screen (178, 90): 18 px right of the centre
    // (160, 90).
    Vector2 s = camera->WorldToScreen({world.x, world.y, 0});
    return offscreen->PixelAtScreen(s.x, s.y);
  }
  void Frame() { engine.Step(1.f / 60.f); }

  Color background = Color::Hex(0x102030);
  Engine engine;
  Scene* scene = nullptr;
  SdlOffscreenBackend* offscreen = nullptr;
  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
};

}  // namespace kelvora::platform::testing
