// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/base/Log.h"
#include "platform/render/Colored.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

namespace {

// Runs a state machine over animation clips and writes the sampled values into transforms, colours
// and active flags. Advance drives one frame: a pending entry goes through RunEntry, which binds
// tracks to objects, then the playhead moves, ApplyPose samples the curves, FireEvents delivers
// what was passed and TakeTransition picks the next state. Poses and events can run code that
// calls back into this animator, so generation_ is copied beforehand and a difference afterwards
// ends the work in progress. The pointer below names the event being delivered; FireOne sets and
// restores it.
const AnimationEvent* g_currentEvent = nullptr;

// One huge step (a hitch, a long pause in unscaled mode) on a short looping clip would otherwise
// fire its events thousands of times in one frame.
constexpr double kMaxLoopsPerStep = 256;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

const AnimationEvent* Animator::CurrentEvent() { return g_currentEvent; }

// values_ runs parallel to the controller's parameters, so an index from FindParameter is valid in
// both. State -1 makes the next Advance enter the default state, and the new generation stops an
// event loop that is still running for the old controller. Clearing warned_ lets the same names be
// reported again for the new one.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_)
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  state_ = -1;
  entryPending_ = false;
  time_ = lastTime_ = 0;
  ++generation_;
  warned_.clear();
}

// ---- Registration ----

void Animator::Awake() { Register(); }

void Animator::OnEnable() { Register(); }

// Switching off only the component keeps the state and playhead, so it resumes where it stopped.
// When the object itself goes inactive, the state is dropped and the next Advance starts from the
// default. values_ is left alone, and registered_ stays set so that OnEnable does not register a
// second time.
void Animator::OnDisable() {
  if (gameObject().activeInHierarchy()) return;  // only the component was switched off
  state_ = -1;
  entryPending_ = false;
  time_ = lastTime_ = 0;
  ++generation_;
}

// Called from both Awake and OnEnable, so an animator woken before an engine exists gets another
// chance when it is enabled.
void Animator::Register() {
  if (registered_ || !Engine::Exists()) return;
  if (auto* system = Engine::Current().GetSystem<AnimatorSystem>()) {
    system->Register(*this);
    registered_ = true;
  } else {
    // Keys that are not parameter names start with a newline, which keeps them apart from ordinary
    // names in the shared warned_ list.
    WarnOnce("\n(system)", "Animator on \"" + gameObject().name() +
                               "\": the engine has no AnimatorSystem, so it will not play");
  }
}

// ---- Parameters ----

void Animator::WarnOnce(std::string_view name, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  Log::Warning(message);
}

// Turns a name into an index into values_, or -1 after a warning. With `typed` false a trigger
// also passes as a Bool; GetBool relies on this, while SetBool asks for an exact match and so
// refuses triggers.
int Animator::Lookup(std::string_view name, AnimatorParameterType type, bool typed) const {
  std::string where = "Animator on \"" + gameObject().name() + "\": ";
  if (!controller_) {
    WarnOnce(name, where + "no controller for parameter \"" + std::string(name) + "\"");
    return -1;
  }
  int p = controller_->FindParameter(name);
  if (p < 0) {
    WarnOnce(name, where + "no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  AnimatorParameterType actual = controller_->parameters()[p].type;
  bool fits = actual == type || (!typed && type == AnimatorParameterType::Bool &&
                                 actual == AnimatorParameterType::Trigger);
  if (!fits) {
    WarnOnce(name, where + "parameter \"" + std::string(name) + "\" has another type");
    return -1;
  }
  return p;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Lookup(name, AnimatorParameterType::Int, true); p >= 0) values_[p].i = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  // Checked before Lookup, so values_ never receives a NaN or infinity from here and the float
  // comparisons in Holds stay meaningful.
  if (!std::isfinite(value)) {
    WarnOnce(name, "Animator: non-finite value for \"" + std::string(name) + "\" ignored");
    return;
  }
  if (int p = Lookup(name, AnimatorParameterType::Float, true); p >= 0) values_[p].f = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Lookup(name, AnimatorParameterType::Bool, true); p >= 0) values_[p].b = value;
}

void Animator::SetTrigger(std::string_view name) {
  if (int p = Lookup(name, AnimatorParameterType::Trigger, true); p >= 0) values_[p].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int p = Lookup(name, AnimatorParameterType::Trigger, true); p >= 0) values_[p].b = false;
}

int Animator::GetInteger(std::string_view name) const {
  int p = Lookup(name, AnimatorParameterType::Int, true);
  return p >= 0 ? values_[p].i : 0;
}

float Animator::GetFloat(std::string_view name) const {
  int p = Lookup(name, AnimatorParameterType::Float, true);
  return p >= 0 ? values_[p].f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
  int p = Lookup(name, AnimatorParameterType::Bool, false);
  return p >= 0 && values_[p].b;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- States ----

const AnimatorState* Animator::state() const {
  if (!controller_) return nullptr;
  // Before the first entry this answers with the default state, so name and length queries already
  // describe what is about to start.
  int s = state_ >= 0 ? state_ : controller_->defaultState();
  return s >= 0 ? &controller_->states()[s] : nullptr;
}

// A state without a clip counts as length 0, which normalizedTime and Holds treat as already
// finished.
double Animator::clipLength() const {
  const AnimatorState* s = state();
  return s && s->clip ? s->clip->duration() : 0.0;
}

void Animator::Play(std::string_view stateName) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": no state \"" +
                 std::string(stateName) + "\" to play");
    return;
  }
  // Enter only resets the playhead and marks the entry as pending. Playing the current state
  // therefore restarts it, and a call from inside an event ends that event loop through the
  // changed generation.
  Enter(s);
}

bool Animator::IsInState(std::string_view stateName) const {
  const AnimatorState* s = state();
  return s && s->name == stateName;
}

std::string_view Animator::currentStateName() const {
  const AnimatorState* s = state();
  return s ? std::string_view(s->name) : std::string_view();
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  double d = clipLength();
  return d > 0 ? static_cast<float>(time_ / d) : 1.f;
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = lastTime_ = 0;
  entryPending_ = true;
  ++generation_;
}

// ---- Playing ----

void Animator::Advance(float dt) {
  if (!controller_ || controller_->defaultState() < 0) return;
  // A zero, negative or non-finite step returns before the pending entry is looked at, so a paused
  // animator does not even apply its entry pose.
  if (!std::isfinite(dt) || dt <= 0) return;
  // Events may replace the controller; what is being played must outlive them.
  std::shared_ptr<const AnimatorController> keep = controller_;
  if (state_ < 0) Enter(controller_->defaultState());
  if (entryPending_ && !RunEntry()) return;

  const AnimatorState& s = controller_->states()[state_];
  // The finite test is needed because std::max(NaN, 0) returns NaN. An infinite speed also counts
  // as 0. With dt 0.1, speed 2 and a state speed of 0.5, the playhead moves 0.1 seconds.
  double rate = (std::isfinite(speed) ? std::max(speed, 0.f) : 0.f) * s.speed;
  // Set even when the rate is 0, so that a held playhead has lastTime_ equal to time_ and Holds
  // sees no exit point crossed twice.
  lastTime_ = time_;
  if (rate > 0) {
    std::uint64_t generation = generation_;
    time_ += dt * rate;
    // The pose comes before the events, so operations see the object as it stands at the new time.
    // An Active track may have switched this object off, hence the check that follows.
    ApplyPose(time_);
    if (generation_ != generation || !isActiveAndEnabled()) return;
    if (!FireEvents(lastTime_, time_)) return;
  }
  // Reached at rate 0 too: a held pose can still be left when parameters change.
  TakeTransition();
}

bool Animator::RunEntry() {
  // Cleared before any callback can run. If an event calls Play, the flag it sets must survive
  // until the next Advance.
  entryPending_ = false;
  std::uint64_t generation = generation_;
  Bind();
  ApplyPose(0);
  if (generation_ != generation || !isActiveAndEnabled()) return false;
  const AnimatorState& s = controller_->states()[state_];
  if (!s.clip) return true;
  std::shared_ptr<const AnimationClip> clip = s.clip;
  for (const AnimationEvent& e : clip->events()) {
    // Relies on events being in time order: the first one later than 0 ends the scan.
    if (e.time > 0) break;
    if (!FireOne(e, generation)) return false;
  }
  return true;
}

// Resolves each track's target once per state entry, with bindings_[i] belonging to tracks()[i].
// Objects added or renamed later are not picked up until the next entry.
void Animator::Bind() {
  const AnimatorState& s = controller_->states()[state_];
  size_t n = s.clip ? s.clip->tracks().size() : 0;
  bindings_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const AnimationTrack& track = s.clip->tracks()[i];
    Binding& b = bindings_[i];
    // resize keeps old elements, so each binding is reset; otherwise an unresolved track would go
    // on driving the previous state's object.
    b = Binding{};
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) {
      WarnOnce("\npath:" + track.path, "Animator on \"" + gameObject().name() + "\": state \"" +
                                           s.name + "\" animates \"" + track.path +
                                           "\", which is not below it");
      continue;
    }
    b.object = &t->gameObject();
    if (!IsColorProperty(track.property)) continue;
    // The first component that is also a Colored wins. The raw pointer is stored with a Ref to its
    // component, and ApplyPose tests that Ref before using the pointer.
    for (const auto& c : t->gameObject().components())
      if (auto* colored = dynamic_cast<Colored*>(c.get())) {
        b.coloredOwner = c.get();
        b.colored = colored;
        break;
      }
    if (!b.colored)
      WarnOnce("\ncolour:" + track.path, "Animator on \"" + gameObject().name() + "\": \"" +
                                             t->gameObject().name() +
                                             "\" has no coloured component for a colour track");
  }
}

void Animator::ApplyPose(double time) {
  const AnimatorState& s = controller_->states()[state_];
  if (!s.clip) return;
  // Holding the clip here keeps `tracks` valid through the loop, whatever code SetActive sets
  // running.
  std::shared_ptr<const AnimationClip> clip = s.clip;
  double d = clip->duration();
  // At time 5.5 with a clip of length 2, a looping clip samples at 1.5 and a non-looping one holds
  // its end at 2. A length of 0 samples at 0, and the d > 0 test keeps fmod from dividing by zero.
  float at = static_cast<float>(clip->loop() && d > 0 ? std::fmod(time, d) : std::min(time, d));
  const auto& tracks = clip->tracks();
  for (size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i) {
    Object* o = bindings_[i].object.Get();
    if (!o) continue;
    float v = tracks[i].curve.Evaluate(at);
    Transform& tr = o->transform();
    switch (tracks[i].property) {
      case AnimatedProperty::PositionX: {
        // Reads the whole vector and changes one axis, so axes without a track keep the values set
        // elsewhere. The scale and colour cases work the same way.
        Vector3 p = tr.localPosition();
        p.x = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionY: {
        Vector3 p = tr.localPosition();
        p.y = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionZ: {
        Vector3 p = tr.localPosition();
        p.z = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::RotationZ: tr.SetLocalRotation(v); break;
      case AnimatedProperty::ScaleX: {
        Vector3 sc = tr.localScale();
        sc.x = v;
        tr.SetLocalScale(sc);
        break;
      }
      case AnimatedProperty::ScaleY: {
        Vector3 sc = tr.localScale();
        sc.y = v;
        tr.SetLocalScale(sc);
        break;
      }
      case AnimatedProperty::ColorR:
      case AnimatedProperty::ColorG:
      case AnimatedProperty::ColorB:
      case AnimatedProperty::Alpha: {
        if (!bindings_[i].coloredOwner) break;
        Colored* colored = bindings_[i].colored;
        Color c = colored->color();
        switch (tracks[i].property) {
          case AnimatedProperty::ColorR: c.r = v; break;
          case AnimatedProperty::ColorG: c.g = v; break;
          case AnimatedProperty::ColorB: c.b = v; break;
          default: c.a = v; break;
        }
        colored->SetColor(c);
        break;
      }
      case AnimatedProperty::Active: {
        bool on = v > 0.5f;
        // Called only on a change, so a steady flag does not switch the object again every frame.
        if (o->activeSelf() != on) o->SetActive(on);
        break;
      }
    }
  }
}

// Saves the outer event, so a delivery nested inside an operation gives CurrentEvent back its
// former value. `e` must outlive the call, which is why callers hold the clip. False tells the
// caller to stop at once.
bool Animator::FireOne(const AnimationEvent& e, std::uint64_t generation) {
  const AnimationEvent* outer = g_currentEvent;
  g_currentEvent = &e;
  gameObject().SendMessage(e.operation);
  g_currentEvent = outer;
  return generation_ == generation && isActiveAndEnabled();
}

bool Animator::FireEvents(double from, double to) {
  const AnimatorState& s = controller_->states()[state_];
  if (!s.clip || s.clip->events().empty()) return true;
  std::shared_ptr<const AnimationClip> clip = s.clip;
  double d = clip->duration();
  if (d <= 0) return true;  // everything fired on entry
  std::uint64_t generation = generation_;
  const auto& events = clip->events();
  if (!clip->loop()) {
    if (from >= d) return true;
    // Capping at the length lets an event at the very end fire once: with length 2, a step from
    // 1.8 to 2.2 covers (1.8, 2], and the next step starts at 2.2 and returns above.
    double hi = std::min(to, d);
    for (const AnimationEvent& e : events)
      if (e.time > from && e.time <= hi && !FireOne(e, generation)) return false;
    return true;
  }
  // Walks every pass the step touches. With length 2 and a step from 1.5 to 2.5, first is 0 and
  // last is 1: pass 0 fires events after 1.5, and pass 1 starts at 2, so an event at time 0 fires
  // again there.
  double first = std::floor(from / d), last = std::floor(to / d);
  if (last - first > kMaxLoopsPerStep) {
    WarnOnce("\n(loops)", "Animator on \"" + gameObject().name() + "\": one step covered " +
                              std::to_string(static_cast<long long>(last - first)) +
                              " loops of state \"" + s.name + "\"; only the last events fire");
    first = last - kMaxLoopsPerStep;
  }
  for (double k = first; k <= last; k += 1) {
    double base = k * d;
    for (const AnimationEvent& e : events) {
      double t = base + e.time;
      if (t > to) break;
      // `from` is excluded because the previous step, or the entry, already fired events at that
      // moment.
      if (t > from && !FireOne(e, generation)) return false;
    }
  }
  return true;
}

// The exit time is tested first, then all conditions must hold. A transition with neither holds at
// once. Callers check valid() before this.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.hasExitTime()) {
    double d = clipLength();
    double n = d > 0 ? time_ / d : 1.0, before = d > 0 ? lastTime_ / d : 1.0;
    double exit = t.exitTime();
    if (n < exit) return false;
    bool loops = d > 0 && state() && state()->clip->loop();
    if (loops && exit < 1) {
      // On a looping clip the exit point comes round on every pass.
      bool within = n - std::floor(n) >= exit;
      // Catches an exit point jumped over between frames. With exit 0.75 and progress going from
      // 0.7 to 1.1, the fraction 0.1 is too early, but floor(0.35) = 0 exceeds floor(-0.05) = -1,
      // so it was crossed.
      bool crossed = std::floor(n - exit) > std::floor(before - exit);
      if (!within && !crossed) return false;
    }
  }
  const auto& params = controller_->parameters();
  for (const AnimatorCondition& c : t.conditions()) {
    const AnimatorValue& v = values_[c.parameter];
    bool isInt = params[c.parameter].type == AnimatorParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Equals: ok = v.i == std::lround(c.threshold); break;
      case ConditionMode::NotEqual: ok = v.i != std::lround(c.threshold); break;
      case ConditionMode::Greater: ok = isInt ? v.i > c.threshold : v.f > c.threshold; break;
      case ConditionMode::Less: ok = isInt ? v.i < c.threshold : v.f < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition per advance, so states that lead to each other cannot loop within a
// frame. Time played past the exit point is not carried over.
void Animator::TakeTransition() {
  const AnimatorTransition* chosen = nullptr;
  // Without the self check, an any-state transition whose condition stays true would restart its
  // own target on every advance.
  for (const AnimatorTransition* t : controller_->anyStateTransitions())
    if (t->valid() && (t->to() != state_ || t->canTransitionToSelf()) && Holds(*t)) {
      chosen = t;
      break;
    }
  if (!chosen)
    for (const AnimatorTransition* t : controller_->transitionsFrom(state_))
      if (t->valid() && Holds(*t)) {
        chosen = t;
        break;
      }
  if (!chosen) return;
  // Only the chosen transition's triggers are consumed; others stay set. This must come before
  // RunEntry, so that a trigger set by a time-0 event of the new state is not wiped.
  for (const AnimatorCondition& c : chosen->conditions())
    if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
      values_[c.parameter].b = false;
  Enter(chosen->to());
  RunEntry();
}

}  // namespace kelvora::platform
