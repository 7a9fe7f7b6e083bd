// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

using namespace kelvora::platform;

namespace {

// Plays small scenes through an Engine and checks what each frame did. A scene is registered as a
// builder function, loaded at once or during a later Step, and Step(dt) then advances the game by
// one frame of dt seconds. Results are read from recorded callback names, lookups by name, or
// component fields whose pointers the builders hand out. The recording goes through this global
// pointer, which the fixture aims at its own list before a test and clears after it.
std::vector<std::string>* g_events = nullptr;

// With no list set the event is dropped. That covers callbacks that arrive after TearDown, while
// the fixture's engine is being destroyed.
void Record(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

// Writes one line per callback, prefixed with its id, so that a test can compare the whole
// sequence with an expected list.
class Recorder : public Component {
public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  // Logged by Awake alone: "unset" in the list means that nobody had assigned the field by the
  // time Awake ran.
  std::string field = "unset";

protected:
  void Awake() override { Record(id_ + ".Awake(" + field + ")"); }
  void OnEnable() override { Record(id_ + ".OnEnable"); }
  void OnDisable() override { Record(id_ + ".OnDisable"); }
  void Start() override { Record(id_ + ".Start"); }
  void Update() override { Record(id_ + ".Update"); }
  void LateUpdate() override { Record(id_ + ".LateUpdate"); }
  void FixedUpdate() override { Record(id_ + ".FixedUpdate"); }
  void OnDestroy() override { Record(id_ + ".OnDestroy"); }

private:
  std::string id_;
};

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_events = &events;
    // Input is reached through static calls, so it is reset here to keep state from one test out
    // of the next.
    Input::Reset();
  }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
  // Declared after the event list, so it is destroyed first and the list is still alive while the
  // engine shuts down.
  Engine engine;
};

TEST_F(EngineTest, LifecycleRunsInTheDocumentedOrder) {
  engine.RegisterScene("A", [](Scene& s) {
    auto& o = s.CreateObject("thing");
    auto& r = o.AddComponent<Recorder>("r");
    r.field = "set by builder";  // must be visible in Awake
  });
  engine.RegisterScene("B", [](Scene&) {});
  engine.LoadSceneNow("A");
  engine.Step(0.02f);
  engine.Step(0.02f);
  // Only asks for the change. Scene A still gets its Update and LateUpdate in the next Step before
  // its object is disabled and destroyed.
  engine.LoadScene("B");
  engine.Step(0.0f);
  // Start comes once, ahead of the first fixed update. The two frames of 0.02 bring one
  // FixedUpdate each, while the last frame, of length 0, brings none but still runs Update and
  // LateUpdate.
  std::vector<std::string> expected = {
      "r.Awake(set by builder)", "r.OnEnable",
      "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate",
      "r.FixedUpdate", "r.Update", "r.LateUpdate",
      "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(events, expected);
}

TEST_F(EngineTest, InactiveObjectsWakeOnlyWhenSwitchedOn) {
  Object* obj = nullptr;
  engine.RegisterScene("A", [&](Scene& s) {
    auto& parent = s.CreateObject("parent");
    auto& child = s.CreateObject("child", &parent);
    child.AddComponent<Recorder>("c");
    // The builder switches the parent off before anything has woken, and the child is inactive
    // with it. Even Awake is held back, which is why the list is still empty after a full frame.
    parent.SetActive(false);
    obj = &parent;
  });
  engine.LoadSceneNow("A");
  engine.Step(0.01f);
  EXPECT_TRUE(events.empty());
  obj->SetActive(true);
  engine.Step(0.01f);
  obj->SetActive(false);
  // The last entry has no Step after it, so SetActive(false) calls OnDisable on the spot. The one
  // FixedUpdate in a frame of 0.01 fits fixed time that adds up over frames: 0.01 while inactive
  // plus 0.01 now makes the 0.02 used in the lifecycle test.
  std::vector<std::string> expected = {"c.Awake(unset)", "c.OnEnable", "c.Start", "c.FixedUpdate",
                                       "c.Update", "c.LateUpdate", "c.OnDisable"};
  EXPECT_EQ(events, expected);
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndClearsReferences) {
  engine.RegisterScene("A", [](Scene& s) { s.CreateObject("x").AddComponent<Recorder>("x"); });
  engine.LoadSceneNow("A");
  engine.Step(0.01f);
  Object* x = Object::Find("x");
  ASSERT_NE(x, nullptr);
  // A Ref can be asked whether its object still exists, which the raw pointer x can't tell once
  // the object has been removed.
  Ref<Object> ref(x);
  Object::Destroy(x);
  EXPECT_TRUE(ref);  // still there during the frame
  engine.Step(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Object::Find("x"), nullptr);
  EXPECT_EQ(events.back(), "x.OnDestroy");
}

TEST_F(EngineTest, SurvivorsKeepAcrossSceneLoadsAndSceneLoadedIsNotified) {
  engine.RegisterScene("A", [](Scene& s) {
    auto& keep = s.CreateObject("keeper");
    s.CreateObject("child", &keep);
    // Marking the parent is enough: the child made under it earlier survives too, while
    // "temporary", which has no surviving parent, goes with scene A.
    Object::DontDestroyOnLoad(&keep);
    s.CreateObject("temporary");
  });
  engine.RegisterScene("B", [](Scene& s) { s.CreateObject("b-thing"); });
  std::vector<std::string> loaded;
  // Registered before the first load, so the list gets both the immediate load of A and the one of
  // B that happens inside Step.
  engine.OnSceneLoaded([&](Scene& s) { loaded.push_back(s.name()); });
  engine.LoadSceneNow("A");
  engine.LoadScene("B");
  engine.Step(0.01f);
  EXPECT_NE(Object::Find("keeper"), nullptr);
  EXPECT_NE(Object::Find("child"), nullptr);
  EXPECT_EQ(Object::Find("temporary"), nullptr);
  EXPECT_NE(Object::Find("b-thing"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EngineTest, AnObjectGoesWithItsParentsSceneHoweverItCameUnderIt) {
  // Made under a survivor after the survivor moved, put under one later, and a survivor's child
  // put under an object of the scene: each lives exactly as long as its parent does.
  engine.RegisterScene("A", [](Scene& s) {
    auto& keep = s.CreateObject("keeper");
    Object::DontDestroyOnLoad(&keep);
    s.CreateObject("made-under", &keep);
    // It starts as an object of scene A and joins the survivors just by getting a surviving
    // parent. The false means that its world place need not be kept.
    s.CreateObject("moved-under").transform().SetParent(&keep.transform(), false);
    auto& local = s.CreateObject("local");
    // The opposite direction: made under the survivor, then given to an object of the scene, so it
    // loses its protection and goes when "local" goes.
    s.CreateObject("kept-then-given", &keep).transform().SetParent(&local.transform(), false);
  });
  engine.RegisterScene("B", [](Scene& s) { s.CreateObject("b-thing"); });
  engine.LoadSceneNow("A");
  engine.Step(0.01f);
  // Taken before the load, so that the checks afterwards follow these very objects and can't be
  // satisfied by new ones with the same names.
  Ref<Object> madeUnder(Object::Find("made-under")), movedUnder(Object::Find("moved-under"));
  ASSERT_TRUE(madeUnder && movedUnder);
  engine.LoadScene("B");
  engine.Step(0.01f);
  Object* keep = Object::Find("keeper");
  ASSERT_NE(keep, nullptr);
  for (const Ref<Object>& child : {madeUnder, movedUnder}) {
    ASSERT_TRUE(child) << "the same object, not a copy";
    EXPECT_EQ(child->transform().parent(), &keep->transform());
    EXPECT_EQ(&child->scene(), &keep->scene());
  }
  // The two are "made-under" and "moved-under"; "kept-then-given" left this parent while the scene
  // was being built.
  EXPECT_EQ(keep->transform().childCount(), 2);
  EXPECT_EQ(Object::Find("kept-then-given"), nullptr);
  EXPECT_EQ(Object::Find("local"), nullptr);
}

TEST_F(EngineTest, FindByNameFollowsRenamesDestructionSurvivorsAndLoads) {
  engine.RegisterScene("A", [](Scene& s) {
    // Created first and inactive. Both facts matter below: lookups that include inactive objects
    // return this one, while Find passes over it to the second.
    s.CreateObject("twin").SetActive(false);
    s.CreateObject("twin");
    auto& keep = s.CreateObject("keeper");
    s.CreateObject("kept-child", &keep);
    Object::DontDestroyOnLoad(&keep);
    s.CreateObject("gone-with-A");
  });
  engine.RegisterScene("B", [](Scene& s) { s.CreateObject("keeper"); });
  engine.LoadSceneNow("A");
  engine.Step(0.01f);
  Object* first = Object::FindIncludingInactive("twin");
  Object* second = Object::Find("twin");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "the inactive one is skipped only by Find";

  // A renamed object is found by its new name only, and back under the old one in its place.
  first->SetName("single");
  EXPECT_EQ(Object::FindIncludingInactive("twin"), second);
  EXPECT_EQ(Object::FindIncludingInactive("single"), first);
  // Taking the old name back restores the old rank as well: it is found ahead of the second twin
  // again, although that one has held the name all along.
  first->SetName("twin");
  EXPECT_EQ(Object::FindIncludingInactive("single"), nullptr);
  EXPECT_EQ(Object::FindIncludingInactive("twin"), first);

  // Destroyed: not found from the moment it is asked for, nor after the frame.
  Object::Destroy(second);
  // The object still exists until the frame ends, but lookups already leave it out. The other twin
  // is inactive, so Find has nothing to return.
  EXPECT_EQ(Object::Find("twin"), nullptr);
  engine.Step(0.01f);
  EXPECT_EQ(Object::Find("twin"), nullptr);
  EXPECT_EQ(Object::FindIncludingInactive("twin"), first);

  // Survivors are found after the load, the loaded scene's object of the same name first; what
  // stayed behind is gone.
  Object* kept = Object::Find("keeper");
  engine.LoadScene("B");
  engine.Step(0.01f);
  // Two objects are called "keeper" now, the survivor from A and the one built by B.
  Object* loaded = Object::Find("keeper");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, kept);
  EXPECT_EQ(loaded->scene().name(), "B");
  EXPECT_EQ(Object::Find("twin"), nullptr);
  EXPECT_EQ(Object::FindIncludingInactive("gone-with-A"), nullptr);
  Object* child = Object::Find("kept-child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->transform().parent()->gameObject().name(), "keeper");
  child->SetName("renamed-survivor");
  EXPECT_EQ(Object::Find("renamed-survivor"), child);
  EXPECT_EQ(Object::Find("kept-child"), nullptr);
  Object::Destroy(loaded);
  engine.Step(0.01f);
  // With B's object destroyed, the name leads to the survivor, reached here as the parent of the
  // renamed child.
  EXPECT_EQ(Object::Find("keeper"), &child->transform().parent()->gameObject());
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndIgnored) {
  // Created before the request, so it catches the error whether LoadScene or the following Step
  // reports it.
  LogCapture log;
  engine.LoadScene("Nowhere");
  engine.Step(0.01f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(EngineTest, AsyncLoadWaitsForActivation) {
  engine.RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
  auto op = engine.LoadSceneAsync("A");
  engine.Step(0.01f);
  engine.Step(0.01f);
  EXPECT_FALSE(op->isDone());
  // Nothing has set allowSceneActivation yet, so activation is withheld from the start. The
  // operation rests at 0.9 however many frames pass, and the builder's object can't be found.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(Object::Find("a"), nullptr);
  // The flag gives permission but loads nothing by itself; the scene is there after the next Step.
  op->allowSceneActivation = true;
  engine.Step(0.01f);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(Object::Find("a"), nullptr);
}

// ---- timed calls ----

class Caller : public Component {
public:
  int fired = 0;
  std::vector<std::string> order;

protected:
  void Awake() override {
    // Timed calls name their target by text, so the names are bound to functions here, in Awake,
    // before a test can invoke them.
    DefineOperation("_fire", [this] { ++fired; order.push_back("_fire"); });
    DefineOperation("_other", [this] { order.push_back("_other"); });
    // Goes through the component's own LoadScene, which also drops the calls this component has
    // pending.
    DefineOperation("_leave", [this] { LoadScene("B"); });
  }
};

struct TimedCallFixture : EngineTest {
  Caller* caller = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    // The builder runs inside LoadSceneNow below and stores the component's address, so caller is
    // set by the time a test body starts.
    engine.RegisterScene("A", [this](Scene& s) { caller = &s.CreateObject("c").AddComponent<Caller>(); });
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadSceneNow("A");
    // A frame of length 0 gets the scene going without using up game time, so the delays in the
    // tests count from a fresh start.
    engine.Step(0.f);
  }
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
};

TEST_F(TimedCallFixture, FiresOnceAfterGameTimeAndWaitsWhilePaused) {
  caller->Invoke("_fire", 0.5f);
  EXPECT_TRUE(caller->IsInvoking("_fire"));
  Run(3);
  EXPECT_EQ(caller->fired, 0);
  // 0.3 of the 0.5 seconds have passed. The 20 paused frames would add 2 seconds if real time
  // counted; the 3 frames after the pause bring game time to about 0.6, and the call fires.
  Time::SetTimeScale(0);
  Run(20);
  EXPECT_EQ(caller->fired, 0);
  EXPECT_TRUE(caller->IsInvoking("_fire"));
  Time::SetTimeScale(1);
  Run(3);
  EXPECT_EQ(caller->fired, 1);
  Run(10);
  EXPECT_EQ(caller->fired, 1);
  EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(TimedCallFixture, CancelByNameLeavesTheOthers) {
  caller->Invoke("_fire", 0.2f);
  caller->Invoke("_other", 0.1f);
  caller->CancelInvoke("_fire");
  Run(5);
  EXPECT_EQ(caller->order, (std::vector<std::string>{"_other"}));
}

TEST_F(TimedCallFixture, DueCallsRunInTheOrderTheyFallDue) {
  caller->Invoke("_fire", 0.25f);
  caller->Invoke("_other", 0.05f);
  // One long frame makes both calls due together. They were requested in the reverse order, so the
  // result shows that the due time decides, 0.05 before 0.25.
  engine.Step(1.0f);
  EXPECT_EQ(caller->order, (std::vector<std::string>{"_other", "_fire"}));
}

TEST_F(TimedCallFixture, LoadingASceneThroughAComponentCancelsItsCalls) {
  // The component has to outlive scene A here. Otherwise its calls would end with it, and the test
  // would say nothing about cancelling.
  Object::DontDestroyOnLoad(&caller->gameObject());
  caller->Invoke("_fire", 1.0f);
  caller->Invoke("_leave", 0.1f);
  Run(2);
  EXPECT_EQ(engine.activeScene().name(), "B");
  EXPECT_FALSE(caller->IsInvoking("_fire"));
  // About 2 more seconds, well past the 1 second at which "_fire" would have been due.
  Run(20);
  EXPECT_EQ(caller->fired, 0);
}

TEST_F(TimedCallFixture, UnknownOperationIsLoggedNotCrashed) {
  LogCapture log;
  // The name is accepted without a matching operation; the warning is looked for after a frame has
  // given the call its chance to run.
  caller->Invoke("_missing", 0.f);
  Run(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "_missing"));
}

// ---- routines ----

class Runner : public Component {
public:
  std::vector<long long> frames;
  std::vector<std::string> steps;
  bool flag = false;
  // Never finishes on its own, so it runs until it is stopped or its object is switched off or
  // destroyed. The wait in the loop is what gives control back to the engine.
  Routine Counting() {
    for (;;) {
      frames.push_back(Time::FrameCount());
      co_await NextFrame();
    }
  }
  Routine Child() {
    steps.push_back("child-start");
    co_await WaitSeconds{0.3f};
    steps.push_back("child-end");
  }
  // Passes through the kinds of wait one after another and notes a step after each, so the last
  // entry tells where the routine is suspended.
  Routine Sequence() {
    steps.push_back("start");
    co_await WaitSeconds{0.5f};
    steps.push_back("after-game-seconds");
    // Awaiting another routine holds this one until the child has run to its end, its own wait
    // included.
    co_await Child();
    steps.push_back("after-child");
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("after-condition");
    co_await WaitRealSeconds{0.2f};
    steps.push_back("done");
  }
  // A condition that owns heap state, awaited by name (see Routine.h).
  Routine OwningCondition() {
    auto shared = std::make_shared<std::string>("ready");
    // The closure holds its own share of the string, and ready is a local of the coroutine, so
    // both stay alive while the routine is suspended and the condition is tested again.
    WaitUntil ready{[this, shared] { return flag && *shared == "ready"; }};
    co_await ready;
    steps.push_back(*shared);
  }
};

struct RoutineFixture : EngineTest {
  Runner* runner = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    engine.RegisterScene("A", [this](Scene& s) { runner = &s.CreateObject("r").AddComponent<Runner>(); });
    engine.LoadSceneNow("A");
    engine.Step(0.f);
  }
};

TEST_F(RoutineFixture, ResumesOncePerFrame) {
  runner->StartRoutine(runner->Counting());
  // StartRoutine has already run the body up to its first wait, so the current frame number is the
  // first entry. The four frames that follow add one each, five in all.
  long long first = Time::FrameCount();
  for (int i = 0; i < 4; ++i) engine.Step(0.016f);
  EXPECT_EQ(runner->frames, (std::vector<long long>{first, first + 1, first + 2, first + 3, first + 4}));
}

TEST_F(RoutineFixture, WaitsForGameSecondsChildRoutinesConditionsAndRealTime) {
  runner->StartRoutine(runner->Sequence());
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"start"}));
  Time::SetTimeScale(0);
  for (int i = 0; i < 50; ++i) engine.Step(0.1f);
  EXPECT_EQ(runner->steps.size(), 1u);  // game seconds do not pass while paused
  Time::SetTimeScale(1);
  // 0.6 seconds of game time pass the 0.5 second wait. The routine then goes straight on into
  // Child, which stops at its own wait of 0.3.
  for (int i = 0; i < 6; ++i) engine.Step(0.1f);
  EXPECT_EQ(runner->steps.back(), "child-start");
  // Another 0.4 seconds end the child's wait. The parent resumes and stops at the condition, as
  // flag is still false.
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  EXPECT_EQ(runner->steps.back(), "after-child");
  Time::SetTimeScale(0);  // real-time waits run on while paused
  runner->flag = true;
  engine.Step(0.1f);
  EXPECT_EQ(runner->steps.back(), "after-condition");
  // Real seconds are counted from the values given to Step, regardless of the time scale: 3 frames
  // of 0.1 cover the wait of 0.2 although the game is paused.
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  EXPECT_EQ(runner->steps.back(), "done");
  EXPECT_EQ(engine.RunningRoutines(), 0);
}

TEST_F(RoutineFixture, ConditionsMayOwnWhatTheyTest) {
  runner->StartRoutine(runner->OwningCondition());
  engine.Step(0.1f);
  EXPECT_TRUE(runner->steps.empty());
  runner->flag = true;
  engine.Step(0.1f);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"ready"}));
}

TEST_F(RoutineFixture, EndsWhenItsObjectIsSwitchedOffOrDestroyed) {
  runner->StartRoutine(runner->Counting());
  engine.Step(0.016f);
  size_t seen = runner->frames.size();
  // Ends the routine for good instead of suspending it. After the object is switched on again, the
  // count of 1 below is the newly started routine alone.
  runner->gameObject().SetActive(false);
  engine.Step(0.016f);
  EXPECT_EQ(runner->frames.size(), seen);
  EXPECT_EQ(engine.RunningRoutines(), 0);

  runner->gameObject().SetActive(true);
  runner->StartRoutine(runner->Counting());
  EXPECT_EQ(engine.RunningRoutines(), 1);
  Object::Destroy(&runner->gameObject());
  engine.Step(0.016f);
  engine.Step(0.016f);
  EXPECT_EQ(engine.RunningRoutines(), 0);
}

TEST_F(RoutineFixture, StoppedByHandAndRefusedOnInactiveObject) {
  RoutineHandle h = runner->StartRoutine(runner->Counting());
  runner->StopRoutine(h);
  engine.Step(0.016f);
  // The one entry was written inside StartRoutine, before the handle was even returned; the
  // stopped routine adds none.
  EXPECT_EQ(runner->frames.size(), 1u);
  runner->gameObject().SetActive(false);
  LogCapture log;
  // A refused start gives back a handle that tests as false, and the reason goes to the log.
  EXPECT_FALSE(runner->StartRoutine(runner->Counting()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

// ---- templates and lookups ----

TEST_F(EngineTest, TemplateCopiesWakeAfterTheyAreBuiltAndAreFoundByNameAndTag) {
  Template tpl{"Shape", [](Object& root) {
                 auto& r = root.AddComponent<Recorder>("shape");
                 // Assigned after AddComponent, so Awake can log this text only if waking waits
                 // until the template's builder has returned.
                 r.field = "from template";
                 root.SetTag("Forma");
                 root.scene().CreateObject("piece", &root);
               }};
  engine.RegisterScene("A", [](Scene&) {});
  engine.LoadSceneNow("A");
  Object& a = engine.activeScene().Instantiate(tpl, nullptr, {3, 1, 0});
  // A second copy from the same template, so that the lookup by tag has to return two objects.
  engine.activeScene().Instantiate(tpl, nullptr, {5, 1, 0});
  EXPECT_EQ(events.front(), "shape.Awake(from template)");
  EXPECT_EQ(a.transform().position(), (Vector3{3, 1, 0}));
  EXPECT_EQ(Object::FindAllWithTag("Forma").size(), 2u);
  EXPECT_EQ(a.transform().Find("piece")->gameObject().name(), "piece");
}

TEST(Transform, WorldValuesFollowParents) {
  Engine engine;
  engine.RegisterScene("A", [](Scene&) {});
  engine.LoadSceneNow("A");
  Scene& s = engine.activeScene();
  Object& parent = s.CreateObject("p");
  Object& child = s.CreateObject("c", &parent);
  parent.transform().SetLocalPosition({2, 0, 0});
  parent.transform().SetLocalRotation(90);
  parent.transform().SetLocalScale({2, 2, 1});
  child.transform().SetLocalPosition({1, 0, 0});
  // The child's (1,0) is scaled by 2 to (2,0), turned by 90 degrees to (0,2), then moved by the
  // parent's (2,0) to (2,2).
  Vector3 w = child.transform().position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  child.transform().SetPosition({0, 0, 0});
  // The same steps backwards: the world origin less (2,0) is (-2,0), turned back by 90 degrees
  // (0,2), and divided by 2 (0,1).
  Vector3 l = child.transform().localPosition();
  EXPECT_NEAR(l.x, 0, 1e-5);
  EXPECT_NEAR(l.y, 1, 1e-5);
  // Re-parenting keeps the world place.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  // Without the parent, the child has to carry the factor 2 as its own scale to keep its size in
  // the world.
  EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-5);
}

}  // namespace
