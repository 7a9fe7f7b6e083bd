// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every test that plays a real scene does with it: steps its engine frame by frame at the
// game's rate, waits for something to happen, and puts fingers on world points through the main
// camera, as a child's touches would arrive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace kelvora::test_support {

/// One frame of a played scene, in seconds.
inline constexpr float kPasoEscena = 1.f / 60.f;

class SceneTest : public ::testing::Test {
protected:
  void Pasos(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kPasoEscena);
  }
  void Segundos(float s) { Pasos(static_cast<int>(s / kPasoEscena + 0.5f)); }
  /// Steps until `cond` holds or `maxSeconds` pass; true when it held.
  bool Hasta(const std::function<bool()>& cond, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kPasoEscena); ++i) {
      if (cond()) return true;
      engine_->Step(kPasoEscena);
    }
    return cond();
  }

  /// Where a world point shows on the screen.
  static platform::Vector2 Pantalla(platform::Vector3 mundo) { return platform::Camera::Main()->WorldToScreen(mundo); }
  /// Finger `id` in phase `fase` over a world point, for the next frame.
  static void Dedo(int id, platform::TouchPhase fase, platform::Vector3 mundo) {
    platform::Input::FeedTouch(id, fase, Pantalla(mundo));
  }
  /// A quick tap of finger `id` at a world point: down for a frame, up for a frame. The screen
  /// point is taken once: what was pressed may already have left the scene.
  void Tap(platform::Vector3 mundo, int id = 0) {
    const platform::Vector2 p = Pantalla(mundo);
    platform::Input::FeedTouch(id, platform::TouchPhase::Began, p);
    Pasos(1);
    platform::Input::FeedTouch(id, platform::TouchPhase::Ended, p);
    Pasos(1);
  }

  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace kelvora::test_support
