// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small scene for animator tests: "hero" with the animator, "hero/arm/hand" carrying a
// coloured test component, and an event recorder on "hero".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/render/Colored.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora::platform::testing {

class Tinted : public Component, public Colored {
public:
  Color color() const override { return color_; }
  void SetColor(Color c) override {
    color_ = c;
    ++writes;
  }
  Color color_{0.5f, 0.5f, 0.5f, 1};
  int writes = 0;
};

/// Records the events it receives as "operation@time[:parameter]".
class EventLog : public Component {
public:
  EventLog() {
    for (const char* op : {"Ping", "Pong", "Say"})
      DefineOperation(op, [this, name = std::string(op)] {
        const AnimationEvent* e = Animator::CurrentEvent();
        std::string line = name + "@" + (e ? std::to_string(e->time).substr(0, 4) : "none");
        if (e && !e->stringParameter.empty()) line += ":" + e->stringParameter;
        seen.push_back(line);
        if (onEvent) onEvent(name);
      });
  }
  std::vector<std::string> seen;
  std::function<void(const std::string&)> onEvent;
};

class AnimatorScene : public ::testing::Test {
public:
  static constexpr float kFrame = 0.25f;  // exact in binary, so times add up exactly

protected:
  void SetUp() override { AnimatorSystem::Install(engine); }

  void Build(std::shared_ptr<const AnimatorController> controller) {
    engine.RegisterScene("T", [this, controller](Scene& s) {
      hero = &s.CreateObject("hero");
      arm = &s.CreateObject("arm", hero);
      hand = &s.CreateObject("hand", arm);
      tint = &hand->AddComponent<Tinted>();
      events = &hero->AddComponent<EventLog>();
      animator = &hero->AddComponent<Animator>(controller);
    });
    engine.LoadSceneNow("T");
  }

  /// A controller with one state "Play" on `clip`.
  static std::shared_ptr<AnimatorController> OneState(std::shared_ptr<AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>("test");
    c->AddState("Play", std::move(clip));
    return c;
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }

  Engine engine;
  Object* hero = nullptr;
  Object* arm = nullptr;
  Object* hand = nullptr;
  Tinted* tint = nullptr;
  EventLog* events = nullptr;
  Animator* animator = nullptr;
};

}  // namespace kelvora::platform::testing
