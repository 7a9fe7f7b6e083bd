// SPDX-License-Identifier: GPL-3.0-or-later
// Dormant objects: out of the frame's per-frame hooks, contacts, queries and drawing while they
// sleep, with their transforms still right when read; woken, they carry on as if they had never
// slept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/NullBackend.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

using namespace kelvora::platform;

namespace {

// Runs a real engine with physics and a null display backend, and watches what sleeping objects do
// through three outlets: hook lines in a shared log, transforms read directly, and the renderer's
// count of drawn pictures. The fixture builds a scene with a camera, and the tests place objects,
// step the engine and compare the log since the last read. This pointer lets the components reach
// the current fixture's log, so it has to be set before the first step.
std::vector<std::string>* g_log = nullptr;

class Hooks : public Component {
public:
  explicit Hooks(std::string id) : id_(std::move(id)) {}

protected:
  void Start() override { g_log->push_back(id_ + ".Start"); }
  void Update() override { g_log->push_back(id_ + ".Update"); }
  void LateUpdate() override { g_log->push_back(id_ + ".Late"); }
  void OnTriggerEnter(Collider& other) override { g_log->push_back(id_ + " enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { g_log->push_back(id_ + " exit " + other.gameObject().name()); }

private:
  std::string id_;
};

class DormancyTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log = &log;
    Input::Reset();
    PictureLibrary::SetRoot(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures");
    engine.AddSystem(std::make_unique<Physics2D>());
    render = &RenderSystem::Install(engine, std::make_unique<NullBackend>(1920, 1080));
    // The callback hands the scene to the fixture; LoadSceneNow runs it at once, so the pointer is
    // ready for the camera below.
    engine.RegisterScene("S", [this](Scene& s) { scene = &s; });
    engine.LoadSceneNow("S");
    scene->CreateObject("cam").AddComponent<Camera>();  // views x -8.9..8.9
  }
  // The hooks write through this pointer without a check, so the engine must not be stepped after
  // this.
  void TearDown() override { g_log = nullptr; }

  // The position is set after parenting and is a world position, so `at` means the same place with
  // or without a parent.
  Object& Make(const std::string& name, Vector3 at, Object* parent = nullptr) {
    Object& o = scene->CreateObject(name, parent);
    o.transform().SetPosition(at);
    return o;
  }
  // A 1 by 1 trigger box with a picture and logging hooks, so one object can serve the contact,
  // query and drawing tests.
  Object& Piece(const std::string& name, Vector3 at, Object* parent = nullptr) {
    Object& o = Make(name, at, parent);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({1, 1});
    box.SetTrigger(true);
    o.AddComponent<SpriteRenderer>().SetPicture("test/red-circle");
    o.AddComponent<Hooks>(name);
    return o;
  }
  void Step() { engine.Step(0.02f); }
  // Empties the log, so the next expectation sees only what happened after this call.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  /// The contact reports since the last call, sorted (the order of pairs within a step is the
  /// broad phase's).
  std::vector<std::string> Contacts() {
    // Goes through Take, so Start, Update and Late lines are discarded for good, not kept for a
    // later call.
    auto out = Take();
    std::erase_if(out, [](const std::string& e) {
      return e.find(" enter ") == std::string::npos && e.find(" exit ") == std::string::npos;
    });
    std::sort(out.begin(), out.end());
    return out;
  }

  std::vector<std::string> log;  // before the engine: it outlives every listener
  Engine engine;
  Scene* scene = nullptr;
  RenderSystem* render = nullptr;
};

TEST_F(DormancyTest, DormantObjectsStartButSkipTheirFrameHooksAndWakeInTheirOldPlace) {
  Object& a = Make("a", {});
  a.AddComponent<Hooks>("a");
  Object& b = Make("b", {});
  b.AddComponent<Hooks>("b");
  Make("b1", {}, &b).AddComponent<Hooks>("b1");
  Make("c", {}).AddComponent<Hooks>("c");
  b.SetDormant(true);
  EXPECT_TRUE(b.transform().Find("b1")->gameObject().dormantInHierarchy());

  Step();
  // Start reaches the sleepers as well, in creation order; only Update and LateUpdate pass them
  // by. That is why no second Start appears when b wakes.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "b1.Start", "c.Start", "a.Update", "c.Update",
                                              "a.Late", "c.Late"}));
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "c.Update", "a.Late", "c.Late"}));

  b.SetDormant(false);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "b.Update", "b1.Update", "c.Update", "a.Late", "b.Late",
                                              "b1.Late", "c.Late"}));
  // Asleep and awake again between two frames: listed once, in its place.
  b.SetDormant(true);
  // Two switches without a step between them must not list b twice or move it behind c.
  b.SetDormant(false);
  a.SetDormant(true);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b1.Update", "c.Update", "b.Late", "b1.Late", "c.Late"}));
}

TEST_F(DormancyTest, TransformsBelowADormantObjectFollowTheirMovingParentWhenRead) {
  Object& row = Make("row", {});
  Object& group = Make("group", {10, 1, 0}, &row);
  // Scaled before the piece is placed, so its local x becomes (12 - 10) / 0.5 = 4.
  group.transform().SetLocalScale({0.5f, 0.5f, 1});
  Object& piece = Make("piece", {12, 1, 0}, &group);  // local (4, 0)
  group.SetDormant(true);
  for (int i = 1; i <= 3; ++i) {
    // In the last round the row stands at -6, so the group reads 4 and the piece 6. The reads
    // happen while the group sleeps, with no engine step to refresh anything.
    row.transform().SetPosition({-2.f * static_cast<float>(i), 0, 0});
    EXPECT_EQ(group.transform().position(), (Vector3{10 - 2.f * i, 1, 0}));
    EXPECT_EQ(piece.transform().position(), (Vector3{12 - 2.f * i, 1, 0}));
  }
  group.SetDormant(false);
  EXPECT_EQ(piece.transform().position(), (Vector3{6, 1, 0}));
  row.transform().SetPosition({-10, 0, 0});  // awake again: the cached values are told
  EXPECT_EQ(piece.transform().position(), (Vector3{2, 1, 0}));
  // Detaching keeps the world position, so the piece stays at x = 2.
  piece.transform().SetParent(nullptr);
  EXPECT_EQ(piece.transform().position(), (Vector3{2, 1, 0}));
}

TEST_F(DormancyTest, ADormantColliderMeetsNothingAndWokenInTimeMeetsWhenOneThatNeverSleptDoes) {
  Object& zone = Piece("zone", {0, 0, 0});
  Object& row = Make("row", {});
  Piece("awake", {20, 2, 0}, &row);
  Object& sleeper = Piece("sleeper", {20, -2, 0}, &row);
  // Ten units tall, the zone spans y -5..5 and so covers both lanes, at 2 and -2.
  zone.transform().SetLocalScale({1, 10, 1});
  sleeper.SetDormant(true);
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({20, -2}), nullptr) << "queries miss what sleeps";
  EXPECT_NE(Physics2D::OverlapPoint({20, 2}), nullptr);
  Take();

  int metAt = -1;
  for (int i = 0; i < 40; ++i) {
    // After round i the pieces are at x = 20 - 0.5 * (i + 1). The boxes are one unit wide, so
    // their edges reach the zone when x = 1, at i = 37, well after the wake-up at 20 and before
    // the loop ends.
    row.transform().Translate({-0.5f, 0, 0});
    if (i == 20) sleeper.SetDormant(false);  // 9.5 units from the zone: long before they meet
    Step();
    auto met = Contacts();
    if (met.empty()) continue;
    EXPECT_EQ(metAt, -1) << "met once";
    metAt = i;
    // Each of the two pairs is reported to both partners, which makes four lines, here in sorted
    // order.
    EXPECT_EQ(met, (std::vector<std::string>{"awake enter zone", "sleeper enter zone", "zone enter awake", "zone enter sleeper"}))
        << "both meet the zone in the same step";
  }
  // Also fails if they never met, since metAt would still be -1.
  EXPECT_GT(metAt, 20) << "they met, after the sleeper woke";

  // Sleeping while touching ends the contact, as switching the collider off would.
  sleeper.SetDormant(true);
  Step();
  // The sleeper gets its own exit report although it is already dormant; "awake" still touches the
  // zone and stays silent.
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"sleeper exit zone", "zone exit sleeper"}));
  sleeper.SetDormant(false);
  Step();
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"sleeper enter zone", "zone enter sleeper"}));
}

TEST_F(DormancyTest, DormantPicturesAreNotDrawnAndTakeTheirDrawingPlaceAgainOnWaking) {
  Object& first = Piece("first", {-1, 0, 0});
  Object& second = Piece("second", {0, 0, 0});
  Object& third = Piece("third", {1, 0, 0});
  Step();
  EXPECT_EQ(render->drawnLastFrame(), 3);
  second.SetDormant(true);
  first.SetDormant(true);
  Step();
  EXPECT_EQ(render->drawnLastFrame(), 1);
  third.SetDormant(true);
  // Woken in reverse order on purpose: if waking appended to the list, "second" would come before
  // "first" below.
  second.SetDormant(false);
  first.SetDormant(false);
  Step();
  EXPECT_EQ(render->drawnLastFrame(), 2);
  std::vector<std::string> order;
  // The list may hold null entries, so they are skipped before the names are read.
  for (Drawable* d : Drawable::All())
    if (d) order.push_back(d->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"})) << "creation order kept";
  third.SetDormant(false);
  Object::Destroy(&first);
  Step();
  // The third is awake again and the first is gone before drawing, which leaves the second and
  // third.
  EXPECT_EQ(render->drawnLastFrame(), 2);
}

}  // namespace
