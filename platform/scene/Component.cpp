// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

// Passes a component's requests on to the running engine and keeps its small list of named
// operations. Timed calls and routines live in the engine, keyed by this component; only the
// operations are stored here, and the engine comes back through CallOperation when a timed call
// falls due. An Engine must therefore exist before anything here but the operation functions and
// isActiveAndEnabled is used.
Transform& Component::transform() const { return owner_->transform(); }

// Reached when a class does not override the hook: the engine then stops calling it for that
// class. An override must not call this base version, or its own hook is taken for empty.
void Component::Start() { Engine::HookIsEmpty(*this, Engine::kStartHook); }
void Component::FixedUpdate() { Engine::HookIsEmpty(*this, Engine::kFixedHook); }
void Component::Update() { Engine::HookIsEmpty(*this, Engine::kUpdateHook); }
void Component::LateUpdate() { Engine::HookIsEmpty(*this, Engine::kLateHook); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Comes after the assignment because the engine reads enabled_ to choose between OnEnable and
  // OnDisable.
  Engine::Current().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::DefineOperation(std::string name, std::function<void()> op) {
  for (auto& [n, fn] : operations_)
    if (n == name) {
      fn = std::move(op);
      return;
    }
  operations_.emplace_back(std::move(name), std::move(op));
}

bool Component::HasOperation(std::string_view name) const {
  for (auto& [n, fn] : operations_)
    if (n == name) return true;
  return false;
}

bool Component::CallOperation(std::string_view name) {
  for (auto& [n, fn] : operations_)
    if (n == name) {
      auto op = fn;  // the operation may redefine itself while it runs
      op();
      return true;
    }
  Log::Warning("Component: operation \"" + std::string(name) + "\" is not defined on \"" +
               (owner_ ? owner_->name() : std::string("?")) + "\"");
  return false;
}

void Component::Invoke(std::string_view op, float seconds) {
  Engine::Current().Invoke(*this, op, seconds);
}
void Component::CancelInvoke() { Engine::Current().CancelInvoke(*this, {}); }
void Component::CancelInvoke(std::string_view op) {
  // To the engine an empty name means all calls of the component, so it is stopped here.
  if (!op.empty()) Engine::Current().CancelInvoke(*this, op);
}
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(*this, {}); }
bool Component::IsInvoking(std::string_view op) const {
  return !op.empty() && Engine::Current().IsInvoking(*this, op);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

void Component::LoadScene(std::string_view sceneName) {
  CancelInvoke();
  Engine::Current().LoadScene(sceneName);
}

}  // namespace kelvora::platform
