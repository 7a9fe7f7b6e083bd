// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora::platform {
namespace {
// Runs the scene one frame at a time: Step advances the clock, calls the component hooks in order
// and then settles what was asked for meanwhile. Wake puts a component on one list per frame hook,
// RunStarts starts it, and ForEachLive visits the lists. Destruction, LoadScene requests and timed
// calls are only recorded when asked for and carried out at set points of Step, so pointers stay
// usable while hooks run. Routines run to their first wait at once and go on from RunRoutines.
// g_engine holds the single engine that Engine::Current() returns.
Engine* g_engine = nullptr;
// Limits the catching up after a slow frame. With steps of 0.02 s, a 0.5 s frame would need 25; 8
// run, and the 0.34 s left over is cut to 0.02 s.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

namespace routine_detail {
long long CurrentFrame() { return Time::FrameCount(); }
double CurrentGameTime() { return Time::GameTime(); }
double CurrentRealTime() { return Time::RealtimeSinceStartup(); }
}  // namespace routine_detail

void Routine::promise_type::unhandled_exception() {
  // Returning from here sends the coroutine to its final suspend point, so the exception does not
  // travel through resume() into the frame loop.
  Log::Error("Routine: ended by an unhandled exception");
}

Engine::Engine() {
  assert(!g_engine && "only one engine at a time");
  g_engine = this;
  Time::Mutable() = Time::State{};
  active_ = std::make_unique<Scene>("");
  survivors_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
  // Routine frames go first, while the components their locals may refer to still exist.
  for (auto& r : routines_) DestroyStack(*r);
  routines_.clear();
  // Let every component see its OnDisable/OnDestroy while the engine still exists.
  for (Scene* s : {active_.get(), survivors_.get()})
    for (auto& o : s->objects_) o->pendingDestroy_ = true;
  FlushDestruction();
  active_.reset();
  survivors_.reset();
  systems_.clear();
  // Cleared last, since hooks and destructors above may still call Engine::Current().
  g_engine = nullptr;
}

Engine& Engine::Current() {
  assert(g_engine && "no engine running");
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return builders_.count(name) > 0; }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Engine: no scene named \"" + std::string(name) + "\" is registered");
    return;
  }
  // A second request in the same frame replaces the first: the last one wins.
  pendingLoad_ = std::string(name);
}

// Unlike LoadScene, this frees the active scene's objects before it returns, so it must not be
// called from inside one of their hooks.
void Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Engine: no scene named \"" + std::string(name) + "\" is registered");
    return;
  }
  PerformSceneLoad(std::string(name));
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncSceneLoad>();
  op->scene_ = std::string(name);
  if (!HasScene(name)) {
    Log::Error("Engine: no scene named \"" + std::string(name) + "\" is registered");
    // An unknown name gives an operation that is already done and is not queued, rather than a
    // null pointer.
    op->done_ = true;
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

Scene& Engine::activeScene() { return *active_; }
Scene& Engine::survivors() { return *survivors_; }

int Engine::OnSceneLoaded(std::function<void(Scene&)> listener) {
  int id = nextListener_++;
  sceneLoaded_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

void Engine::PerformSceneLoad(const std::string& name) {
  // Only the active scene is marked; objects moved to the survivors stay.
  for (auto& o : active_->objects_) o->pendingDestroy_ = true;
  // The old scene's OnDisable and OnDestroy run here, before the first Awake of the new one.
  FlushDestruction();
  Input::SceneChanged();
  active_ = std::make_unique<Scene>(name);
  Time::Mutable().levelLoadGameTime = Time::GameTime();
  BeginBuild();
  // The callers have checked that the name is registered; operator[] would add an entry for an
  // unknown one.
  builders_[name](*active_);
  EndBuild();
  auto listeners = sceneLoaded_;  // a listener may remove itself
  for (auto& [id, fn] : listeners) fn(*active_);
}

void Engine::MoveToSurvivors(Object& root) { survivors_->Adopt(root); }

// ---------------------------------------------------------------- lifecycle

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Builds may nest; only the outermost one wakes what was built.
  if (--buildDepth_ > 0) return;
  std::vector<Object*> built;
  built.swap(builtObjects_);
  // Each object is looked up again before waking, so one that an earlier Awake removed, marked for
  // destruction or switched off is skipped.
  std::vector<Ref<Object>> refs(built.begin(), built.end());
  for (auto& r : refs) {
    Object* o = r.Get();
    if (!o || o->pendingDestroy_ || !o->activeInHierarchy_) continue;
    // Goes by index because an Awake may add components and move the vector's storage. One added
    // that way has been woken by ComponentAdded already, and Wake returns at once for it.
    for (size_t i = 0; i < o->components_.size(); ++i) Wake(*o->components_[i]);
  }
}

void Engine::ObjectCreated(Object& o) {
  if (building()) builtObjects_.push_back(&o);
}

void Engine::ComponentAdded(Component& c) {
  if (building()) return;  // woken by EndBuild with the rest of the build
  // On an inactive object the component sleeps until ActivationChanged wakes it.
  if (c.owner_->activeInHierarchy_) Wake(c);
}

void Engine::Wake(Component& c) {
  if (c.awoken_ || c.pendingDestroy_) return;
  c.awoken_ = true;
  c.wakeOrder_ = nextWakeOrder_++;
  auto& known = EmptyHooksByClass();
  // What earlier components of the class taught the engine applies from the start, sparing this
  // one the empty calls.
  if (auto it = known.find(typeid(c)); it != known.end()) c.emptyHooks_ |= it->second;
  // If FixedUpdate and LateUpdate are known to be empty, only the Update bit is left and the
  // component joins hooks_[1] alone.
  c.listed_ = static_cast<unsigned char>((kFixedHook | kUpdateHook | kLateHook) & ~c.emptyHooks_);
  for (int h = 0; h < 3; ++h)
    if (c.listed_ & (1u << h)) hooks_[h].push_back(&c);
  c.Awake();
  // Tested after Awake, which may have disabled the component or deactivated its object.
  if (c.enabled_ && c.owner_->activeInHierarchy_) EnableNotify(c, true);
}

void Engine::EnableNotify(Component& c, bool on) {
  // enabledCalled_ pairs the hooks: repeated notices in the same direction do nothing, and
  // OnDisable needs an OnEnable before it.
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
    constexpr unsigned char kAllEmpty = kFixedHook | kUpdateHook | kLateHook | kStartHook;
    // Skips the queue only when all four hooks are empty. If just Start is empty the component
    // still queues, because started_ also decides when its Update may first run.
    if (!c.started_ && (c.emptyHooks_ & kAllEmpty) == kAllEmpty) c.started_ = true;
    if (!c.started_) toStart_.emplace_back(&c);
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Engine::ActivationChanged(Object& o, bool nowActive) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (nowActive) {
      if (!c.awoken_) {
        if (!building()) Wake(c);
      } else if (c.enabled_) {
        EnableNotify(c, true);
      }
    } else {
      // Deactivating the object stops routines even of disabled components. SetEnabled does not
      // come through here, so disabling alone leaves them running.
      StopRoutines(c);
      if (c.awoken_) EnableNotify(c, false);
    }
  }
}

void Engine::ComponentEnabledChanged(Component& c) {
  // On an inactive object the change stays in enabled_ alone, and ActivationChanged reads it
  // later.
  if (c.awoken_ && c.owner_->activeInHierarchy_) EnableNotify(c, c.enabled_);
}

// Only marks; the memory is freed by FlushDestruction, after the hook passes that may still hold
// pointers to the object.
void Engine::ScheduleDestroy(Object& o) {
  o.MarkDestroyRecursive();
  destroyQueued_ = true;
}

void Engine::ScheduleDestroy(Component& c) {
  c.pendingDestroy_ = true;
  destroyQueued_ = true;
}

void Engine::FlushDestruction() {
  // Hooks may ask for more destruction; keep going until nothing new is pending.
  for (int round = 0; round < 16; ++round) {
    bool any = false;
    for (Scene* s : {active_.get(), survivors_.get()}) {
      for (size_t i = 0; i < s->objects_.size(); ++i) {
        Object& o = *s->objects_[i];
        for (size_t k = 0; k < o.components_.size(); ++k) {
          Component& c = *o.components_[k];
          if (!(o.pendingDestroy_ || c.pendingDestroy_) || c.owner_ == nullptr) continue;
          if (c.enabledCalled_) {
            // Cleared before the hook, so disabling the component again inside OnDisable does not
            // call it twice.
            c.enabledCalled_ = false;
            c.OnDisable();
          }
          if (c.awoken_) {
            // With awoken_ off, a SetEnabled inside OnDestroy no longer reaches OnEnable or
            // OnDisable.
            c.awoken_ = false;
            c.OnDestroy();
          }
          c.owner_ = nullptr;  // hooks done: marks the component as finished
          c.KillRefs();
          any = true;
        }
      }
    }
    if (!any) break;
  }
  // The hook lists hold raw pointers, so finished components must leave them before the erase
  // below frees the memory.
  for (auto* lists : {hooks_, returning_})
    for (int h = 0; h < 3; ++h) std::erase_if(lists[h], [](const Component* c) { return c->owner_ == nullptr; });
  for (Scene* s : {active_.get(), survivors_.get()}) {
    for (auto& o : s->objects_) {
      std::erase_if(o->components_, [](auto& c) { return c->owner_ == nullptr; });
      for (auto& c : o->components_) c->owner_ = o.get();
    }
    for (auto& o : s->objects_) {
      if (!o->pendingDestroy_) continue;
      Transform* p = o->transform_.parent_;
      // A dying child is taken off a parent that stays, before the child is freed. When the parent
      // dies too, the link goes with both.
      if (p && !p->gameObject().pendingDestroy_) o->transform_.DetachFromParent();
    }
    s->EraseDestroyed();
  }
  destroyQueued_ = false;
  liveDirty_ = true;
}

void Engine::CompactLive() {
  // Pure trimming: RunStarts and RunTimedCalls already skip entries whose component is gone.
  std::erase_if(toStart_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(timedCalls_, [](const TimedCall& t) { return !t.target; });
  liveDirty_ = false;
}

std::unordered_map<std::type_index, unsigned char>& Engine::EmptyHooksByClass() {
  // Being static, the map outlives an engine, and a later one starts with what was learned.
  static std::unordered_map<std::type_index, unsigned char> known;
  return known;
}

void Engine::HookIsEmpty(Component& c, unsigned char hook) {
  c.emptyHooks_ |= hook;
  // typeid gives the derived class. Components already awake do not read the map again, so each
  // makes its own empty call before leaving the list.
  EmptyHooksByClass()[typeid(c)] |= hook;
}

void Engine::ObjectWoke(Object& o) {
  for (auto& c : o.components_) {
    if (!c->awoken_ || c->pendingDestroy_) continue;
    for (int h = 0; h < 3; ++h) {
      const unsigned char bit = static_cast<unsigned char>(1u << h);
      // Skips hooks known to be empty and lists the component is still on, which keeps it from
      // being entered twice.
      if ((c->emptyHooks_ | c->listed_) & bit) continue;
      c->listed_ |= bit;
      // Parked here rather than put into hooks_, since a pass may be walking that list and an
      // insertion in the middle would shift it.
      returning_[h].push_back(c.get());
    }
  }
}

template <class Fn>
void Engine::ForEachLive(int hook, Fn&& fn) {
  std::vector<Component*>& list = hooks_[hook];
  const unsigned char bit = static_cast<unsigned char>(1u << hook);
  if (!returning_[hook].empty()) {
    std::vector<Component*> back;
    back.swap(returning_[hook]);
    auto byWake = [](const Component* a, const Component* b) { return a->wakeOrder_ < b->wakeOrder_; };
    std::sort(back.begin(), back.end(), byWake);
    // Merging keeps waking order without sorting the whole list: with 2, 5, 9 listed and 7, 3
    // returning, the sorted 3, 7 are appended at mid = 3 and merged to 2, 3, 5, 7, 9.
    const auto mid = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), back.begin(), back.end());
    std::inplace_merge(list.begin(), list.begin() + mid, list.end(), byWake);
  }
  // Components woken during the pass wait for the next frame. Those whose hook turned out empty
  // and those now dormant leave the list as the pass meets them.
  const size_t n = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if ((c->emptyHooks_ & bit) || c->owner_->dormantInHierarchy_) {
      c->listed_ &= static_cast<unsigned char>(~bit);
      continue;
    }
    // Disabled, inactive or unstarted components keep their place; only the call is skipped.
    list[kept++] = c;
    if (c->started_ && !c->pendingDestroy_ && c->enabled_ && c->owner_->activeInHierarchy_) {
      fn(*c);
      // The base hook sets this bit during the call just made, so the slot is given back.
      if (c->emptyHooks_ & bit) {
        c->listed_ &= static_cast<unsigned char>(~bit);
        --kept;
      }
    }
  }
  // Closes the gap between the kept entries and those added during the pass. From A, B, C with B
  // dropped, kept is 2 and n is 3: slot 2 is erased and a newly woken D moves into it.
  if (kept < n) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::RunStarts() {
  // The size is read again each time, so a component enabled by another's Start also starts in
  // this frame.
  for (size_t i = 0; i < toStart_.size(); ++i) {
    Component* c = toStart_[i].Get();
    if (c && !c->started_ && !c->pendingDestroy_ && c->isActiveAndEnabled()) {
      // Set before the call so that switching itself off and on inside Start does not queue it
      // again.
      c->started_ = true;
      c->Start();
    }
  }
  // Entries skipped for being disabled or inactive are dropped too; EnableNotify queues them at
  // their next OnEnable.
  toStart_.clear();
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float unscaledDt) {
  Time::State& t = Time::Mutable();
  unscaledDt = std::max(0.f, unscaledDt);
  ++t.frame;
  t.unscaledDelta = unscaledDt;
  // A scale of 0 pauses game time while real time runs on; at 0.5 a frame of 0.016 s counts as
  // 0.008 s.
  t.delta = unscaledDt * t.scale;
  t.game += t.delta;
  t.real += unscaledDt;

  Input::BeginFrame();
  for (auto& s : systems_) s->BeginFrame();
  RunStarts();

  fixedAccumulator_ += t.delta;
  const float fixed = Time::FixedDeltaTime();
  const float frameDelta = t.delta;
  int steps = 0;
  // A frame of 0.05 s gives two steps of 0.02 s and carries 0.01 s over. The small tolerance keeps
  // rounding from delaying a step that is due.
  while (fixedAccumulator_ + 1e-7 >= fixed && steps < kMaxFixedStepsPerFrame) {
    // Code that reads the delta during a fixed step sees the step length; the frame's own value is
    // put back after the loop.
    t.delta = fixed;
    ForEachLive(0, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(fixed);
    fixedAccumulator_ -= fixed;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixed);
  t.delta = frameDelta;

  DispatchTouches();
  ForEachLive(1, [](Component& c) { c.Update(); });
  RunTimedCalls();
  RunRoutines();
  for (auto& s : systems_) s->AfterUpdate();
  ForEachLive(2, [](Component& c) { c.LateUpdate(); });

  if (destroyQueued_) FlushDestruction();
  std::string load;
  // Emptied before loading, so a LoadScene made while the new scene is being built waits for the
  // next frame.
  load.swap(pendingLoad_);
  for (auto& op : asyncLoads_)
    if (op->allowSceneActivation && !op->done_ && load.empty()) {
      load = op->scene_;
      op->done_ = true;
    }
  std::erase_if(asyncLoads_, [](auto& op) { return op->done_; });
  if (!load.empty()) PerformSceneLoad(load);
  // Catches what the new scene's hooks and the load listeners asked to destroy.
  if (destroyQueued_) FlushDestruction();
  if (liveDirty_) CompactLive();

  if (skipNextDraw_) {
    skipNextDraw_ = false;
    return;
  }
  for (auto& s : systems_) s->Draw();
}

void Engine::DispatchTouches() {
  if (!picker_) return;
  if (Input::GetMouseButtonDown(0)) {
    Object* o = picker_(Input::MousePosition());
    // Stored even when nothing was hit, so the release of this press cannot reach an object
    // pressed earlier.
    touchedObject_ = o;
    if (o)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.awoken_ && c.isActiveAndEnabled()) ComponentAccess::Touched(c);
      }
  }
  if (Input::GetMouseButtonUp(0)) {
    if (Object* o = touchedObject_.Get())
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.awoken_ && c.isActiveAndEnabled()) ComponentAccess::TouchReleased(c);
      }
    touchedObject_.Reset();
  }
}

// ---------------------------------------------------------------- timed calls

void Engine::Invoke(Component& c, std::string_view op, float seconds) {
  // A negative delay counts as zero. Called from Update with zero the operation still runs this
  // frame, since timed calls come after Update; from LateUpdate it waits for the next.
  timedCalls_.push_back({Ref<Component>(&c), std::string(op),
                         Time::GameTime() + std::max(0.f, seconds), nextCallSeq_++});
}

void Engine::CancelInvoke(const Component& c, std::string_view op) {
  std::erase_if(timedCalls_, [&](const TimedCall& t) {
    return t.target.Get() == &c && (op.empty() || t.op == op);
  });
}

bool Engine::IsInvoking(const Component& c, std::string_view op) const {
  return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& t) {
    return t.target.Get() == &c && (op.empty() || t.op == op);
  });
}

void Engine::RunTimedCalls() {
  if (timedCalls_.empty()) return;
  const double now = Time::GameTime() + 1e-9;
  // Due calls are moved out before any runs, because an operation may add or cancel calls and so
  // change timedCalls_.
  std::vector<TimedCall> due;
  for (auto it = timedCalls_.begin(); it != timedCalls_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = timedCalls_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
    // Calls due at the same time run in the order they were made.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (TimedCall& call : due)
    if (Component* c = call.target.Get(); c && !c->pendingDestroy_) c->CallOperation(call.op);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& c, Routine routine) {
  if (!routine.valid()) return {};
  if (!c.owner_ || !c.owner_->activeInHierarchy_) {
    Log::Warning("Engine: a routine cannot start on \"" + (c.owner_ ? c.owner_->name() : "?") +
                 "\": the object is inactive");
    return {};
  }
  auto stack = std::make_unique<RoutineStack>();
  stack->id = nextRoutineId_++;
  stack->owner = Ref<Component>(&c);
  stack->ownerKey = &c;
  stack->frames.push_back(routine.Release());
  RoutineStack& s = *stack;
  // Listed before its first run, so a routine that stops itself or deactivates its object in that
  // run is found and marked.
  routines_.push_back(std::move(stack));
  RoutineHandle h{s.id};
  RoutineStack* raw = &s;  // stays valid: stacks are heap-held
  if (!Advance(*raw)) raw->stopped = true;
  return h;
}

void Engine::StopRoutine(RoutineHandle h) {
  // Only marks: the routine may be stopping itself, and a coroutine frame must not be destroyed
  // while it runs. RunRoutines frees it later.
  for (auto& s : routines_)
    if (s->id == h.id) s->stopped = true;
}

void Engine::StopRoutines(const Component& c) {
  for (auto& s : routines_)
    if (s->ownerKey == &c) s->stopped = true;
}

int Engine::RunningRoutines() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                        [](auto& s) { return !s->stopped; }));
}

bool Engine::Ready(const Routine::promise_type& p) {
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Frame: return Time::FrameCount() > p.frame;
    case Routine::WaitKind::GameSeconds: return Time::GameTime() + 1e-9 >= p.until;
    case Routine::WaitKind::RealSeconds: return Time::RealtimeSinceStartup() + 1e-9 >= p.until;
    // An empty condition counts as not met.
    case Routine::WaitKind::Until: return p.condition && p.condition();
    case Routine::WaitKind::Child: return false;
  }
  return true;
}

// Runs the innermost routine, at the back of frames, until something waits; true means it is to be
// resumed later. If A awaits B and B waits a frame, the stack is A, B. When B ends it is popped
// and A goes on in the same call.
bool Engine::Advance(RoutineStack& s) {
  while (!s.frames.empty() && !s.stopped) {
    Routine::Handle top = s.frames.back();
    // Reset first, so the wait read after resume() is one set by this run.
    top.promise().wait = Routine::WaitKind::None;
    top.promise().condition = nullptr;
    top.resume();
    // The frames are left in place here for DestroyStack.
    if (s.stopped) return false;
    if (top.done()) {
      top.destroy();
      s.frames.pop_back();
      continue;  // the caller goes on at once
    }
    if (top.promise().wait == Routine::WaitKind::Child) {
      Routine::Handle child = top.promise().child;
      top.promise().child = {};
      if (child) {
        s.frames.push_back(child);
        continue;  // the awaited routine runs to its first wait now
      }
      // Awaiting an empty routine is no wait: the caller is resumed at once.
      continue;
    }
    return true;
  }
  return !s.frames.empty() && !s.stopped;
}

void Engine::DestroyStack(RoutineStack& s) {
  // Innermost first, as an awaited routine may refer to locals of the one awaiting it.
  while (!s.frames.empty()) {
    s.frames.back().destroy();
    s.frames.pop_back();
  }
}

void Engine::RunRoutines() {
  size_t n = routines_.size();  // routines started during the pass ran already
  for (size_t i = 0; i < n; ++i) {
    RoutineStack* s = routines_[i].get();
    if (s->stopped) continue;
    Component* owner = s->owner.Get();
    // Whether the component is enabled is not asked, so its routines go on while it is disabled.
    if (!owner || owner->pendingDestroy_ || !owner->owner_ || !owner->owner_->activeInHierarchy_) {
      s->stopped = true;
      continue;
    }
    if (s->frames.empty()) {
      s->stopped = true;
      continue;
    }
    if (Ready(s->frames.back().promise()) && !Advance(*s)) s->stopped = true;
  }
  // Freed only after the pass, when none of these coroutines is running.
  for (auto& s : routines_)
    if (s->stopped) DestroyStack(*s);
  std::erase_if(routines_, [](auto& s) { return s->stopped; });
}

}  // namespace kelvora::platform
