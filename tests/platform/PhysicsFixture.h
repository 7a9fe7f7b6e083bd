// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared set-up for the physics tests: an engine with physics, objects made in one call, and a
// component that writes down every trigger report its object gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora::platform::testing {

/// Writes "enter <other>" / "exit <other>" (the other collider's object name) into a shared log.
class ContactLog : public Component {
public:
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  std::function<void(Collider&)> onEnter;
  int enters = 0, exits = 0;

protected:
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    log_->push_back(gameObject().name() + " enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    log_->push_back(gameObject().name() + " exit " + other.gameObject().name());
  }

private:
  std::vector<std::string>* log_;
};

class PhysicsFixture : public ::testing::Test {
protected:
  PhysicsFixture() {
    Input::Reset();
    engine.AddSystem(std::make_unique<Physics2D>());
    engine.RegisterScene("empty", [](Scene&) {});
    engine.LoadSceneNow("empty");
  }

  Object& Make(const std::string& name, Vector2 at, int layer = 0) {
    Object& o = engine.activeScene().CreateObject(name);
    o.transform().SetPosition({at, 0});
    o.SetLayer(layer);
    return o;
  }
  BoxCollider& Box(Object& o, Vector2 size, bool trigger) {
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return c;
  }
  /// An object with a box collider and a contact log.
  Object& Boxed(const std::string& name, Vector2 at, Vector2 size, bool trigger, int layer = 0) {
    Object& o = Make(name, at, layer);
    Box(o, size, trigger);
    o.AddComponent<ContactLog>(&log);
    return o;
  }
  ContactLog& LogOf(Object& o) { return *o.GetComponent<ContactLog>(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }

  std::vector<std::string> log;  // before the engine: it outlives every listener
  Engine engine;
};

}  // namespace kelvora::platform::testing
