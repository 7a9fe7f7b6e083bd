// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

using namespace kelvora::platform;

namespace {

// A camera placed off the origin is checked for its conversions between screen and world, its
// visible area, and how the main camera is chosen. Loading the scene runs the callback that builds
// the camera object, so the pointer is valid only after SetUp. Tests change the static screen size
// and compare the results with the camera's position and half extents.
class RenderCameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine.RegisterScene("S", [this](Scene& s) {
      Object& o = s.CreateObject("Main Camera");
      o.SetTag("MainCamera");
      o.transform().SetLocalPosition({3, -1, -10});
      camera = &o.AddComponent<Camera>();
    });
    engine.LoadSceneNow("S");
  }
  // The screen size is static, so it is put back for tests that run later.
  void TearDown() override { Input::SetScreenSize(1920, 1080); }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(RenderCameraTest, ScreenToWorldRoundTripsAndKeepsTheReferenceAreaForEveryAspect) {
  struct Case {
    float w, h;
  } cases[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2560, 1080}, {1080, 1920}, {333, 777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Input::SetScreenSize(c.w, c.h);
    // A screen narrower than 16:9 grows the height: 1024x768 gives half extents of about 8.89 x
    // 6.67. A wider one grows the width: 2560x1080 gives about 11.85 x 5.
    Vector2 half = camera->halfExtents();
    EXPECT_GE(half.y, 5.f - 1e-4f) << "the 10 units of height always show";
    EXPECT_GE(half.x, 5.f * 16.f / 9.f - 1e-3f) << "the 17.8 units of width always show";
    EXPECT_NEAR(half.x / half.y, c.w / c.h, 1e-3f) << "extended, not stretched";
    for (Vector3 p : {Vector3{3, -1}, Vector3{-4.5f, 2.25f}, Vector3{10, -7}}) {
      Vector3 back = camera->ScreenToWorld(camera->WorldToScreen(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    Vector3 centre = camera->ScreenToWorld({c.w / 2, c.h / 2});
    EXPECT_NEAR(centre.x, 3, 1e-4f);
    EXPECT_NEAR(centre.y, -1, 1e-4f);
    Vector3 corner = camera->ScreenToWorld({0, 0});  // bottom-left pixel corner
    EXPECT_NEAR(corner.x, 3 - half.x, 1e-3f);
    EXPECT_NEAR(corner.y, -1 - half.y, 1e-3f);
  }
}

TEST_F(RenderCameraTest, ReferenceScreenShowsTenUnitsTall) {
  Input::SetScreenSize(1920, 1080);
  // The default half height is 5 units, so 1080 px cover 10 units.
  EXPECT_NEAR(camera->pixelsPerUnit(), 108.f, 1e-3f);
  Vector3 top = camera->ScreenToWorld({960, 1080});
  EXPECT_NEAR(top.y, -1 + 5, 1e-4f);
  camera->SetOrthographicSize(2.5f);
  EXPECT_NEAR(camera->ScreenToWorld({960, 1080}).y, -1 + 2.5f, 1e-4f);
  camera->SetOrthographicSize(0);  // refused
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.5f);
}

TEST_F(RenderCameraTest, MainPrefersTheTaggedActiveCamera) {
  Object& other = engine.activeScene().CreateObject("other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  // Deactivating the tagged camera's object lets the untagged one take over; once that component
  // is disabled too, no candidate is left and Main returns null.
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
