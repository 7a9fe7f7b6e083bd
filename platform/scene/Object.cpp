// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Object.h"

#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace kelvora::platform {

// Keeps each object's own active and dormant flags apart from the values that also depend on its
// parents. A setter stores the own flag, then a refresh walks down the tree; an object reads its
// parent's result, so parents must be refreshed before children. Destroy only hands its target to
// the engine, and lookups pass over objects already marked pending. Attaching, destroying and
// searching need a running engine, while the refreshes check for one.
Object::Object(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Refs must read as empty before the components go, so that a component's destructor holding one
  // gets null instead of a half-destroyed object.
  KillRefs();
  // Components go first, while the object is still whole.
  for (auto& c : components_) c.reset();
}

void Object::SetName(std::string name) {
  if (name == name_) return;
  std::string old = std::exchange(name_, std::move(name));
  // The scene files objects by name and needs the old one to find the entry. Order 0 means no
  // scene has filed this object yet.
  if (order_ != 0) scene_->Renamed(*this, old);
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Object: layer " + std::to_string(layer) + " out of 0..31 on \"" + name_ + "\"");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_.NotifyWatchers();
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(true);
}

// Under an inactive parent, switching activeSelf_ leaves the result false, so the engine hears
// nothing. The walk still goes on to the children, unlike RefreshDormant, which stops where
// nothing changed.
void Object::RefreshActive(bool notify) {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (notify && Engine::Exists()) Engine::Current().ActivationChanged(*this, now);
  }
  for (Transform* child : transform_.children()) child->gameObject().RefreshActive(notify);
}

void Object::SetDormant(bool dormant) {
  if (dormantSelf_ == dormant) return;
  dormantSelf_ = dormant;
  RefreshDormant();
}

void Object::RefreshDormant() {
  Transform* p = transform_.parent();
  const bool now = dormantSelf_ || (p && p->gameObject().dormantInHierarchy_);
  if (now == dormantInHierarchy_) return;  // nothing below changes either
  dormantInHierarchy_ = now;
  transform_.DormancyChanged();
  // By index: a listener may add components.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnDormancyChanged(now);
  // By now this object's flag, transform and components have all switched, but the objects below
  // it are still marked dormant.
  if (!now && Engine::Exists()) Engine::Current().ObjectWoke(*this);
  for (Transform* child : transform_.children()) child->gameObject().RefreshDormant();
}

void Object::OnParentChanged(bool) {
  // An object goes with its parent's scene: put under a survivor it survives, put under an
  // object of the loaded scene it goes with that scene.
  if (Transform* p = transform_.parent(); p && p->gameObject().scene_ != scene_) p->gameObject().scene_->Adopt(*this);
  // Both results depend on the new parent, so they are worked out again even though the object's
  // own flags stayed the same.
  RefreshActive(true);
  RefreshDormant();
}

void Object::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Comes before ComponentAdded, which may wake the component at once; by then it must know that
  // it is dormant.
  if (dormantInHierarchy_) ref.OnDormancyChanged(true);
  Engine::Current().ComponentAdded(ref);
}

void Object::MarkDestroyRecursive() {
  pendingDestroy_ = true;
  for (Transform* child : transform_.children()) child->gameObject().MarkDestroyRecursive();
}

bool Object::SendMessage(std::string_view operation) {
  bool any = false;
  // By index, with the size read afresh, because an operation may add components; those are then
  // asked too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->HasOperation(operation)) {
      c->CallOperation(operation);
      any = true;
    }
  }
  if (!any)
    Log::Warning("Object: \"" + name_ + "\" has no operation \"" + std::string(operation) + "\"");
  return any;
}

void Object::Destroy(Object* object) {
  if (object && !object->pendingDestroy_) Engine::Current().ScheduleDestroy(*object);
}

void Object::Destroy(Component* component) {
  if (component && !component->pendingDestroy_) Engine::Current().ScheduleDestroy(*component);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Engine::Current().MoveToSurvivors(object->transform_.root().gameObject());
}

Object* Object::Find(std::string_view name) {
  Engine& e = Engine::Current();
  if (Object* o = e.activeScene().Find(name)) return o;
  return e.survivors().Find(name);
}

Object* Object::FindIncludingInactive(std::string_view name) {
  Engine& e = Engine::Current();
  if (Object* o = e.activeScene().Find(name, true)) return o;
  return e.survivors().Find(name, true);
}

Object* Object::FindWithTag(std::string_view tag) {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Object::FindAllWithTag(std::string_view tag) {
  std::vector<Object*> out;
  Engine& e = Engine::Current();
  for (Scene* s : {&e.activeScene(), &e.survivors()})
    for (auto& o : s->objects())
      if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

}  // namespace kelvora::platform
