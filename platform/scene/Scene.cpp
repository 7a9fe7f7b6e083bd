// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

// Owns a scene's objects and keeps an index from name to objects beside them, each list sorted by
// the order number given on joining. Adding, renaming, sweeping and adopting must keep the two in
// step, because the index holds raw pointers to objects that objects_ owns. A lookup by name
// therefore reads one short list instead of the whole scene, and returns the earliest match to
// have joined.
Scene::~Scene() {
  // Break parent links first so no transform points at a freed sibling while objects go.
  for (auto& o : objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  byName_.clear();
  objects_.clear();
}

void Scene::Add(std::unique_ptr<Object> object) {
  Object& o = *object;
  o.scene_ = this;
  // An adopted object gets a new number too, so it ranks behind the objects already here.
  o.order_ = ++nextOrder_;
  objects_.push_back(std::move(object));
  Index(o);
}

void Scene::Index(Object& o) {
  auto it = byName_.find(std::string_view(o.name_));
  if (it == byName_.end()) it = byName_.emplace(o.name_, std::vector<Object*>{}).first;
  auto& list = it->second;
  // Mostly appended (a new object is the last); a renamed one goes to its place.
  auto at = std::upper_bound(list.begin(), list.end(), o.order_, [](unsigned long long order, const Object* p) { return order < p->order_; });
  // An object of order 4 renamed into a list holding orders 2 and 7 lands between them, so Find
  // still prefers the older one.
  list.insert(at, &o);
}

void Scene::Unindex(Object& o, std::string_view name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  auto& list = it->second;
  // The search relies on order_ being the number the object was filed under, so an object must be
  // unindexed before Add gives it a new one.
  auto at = std::lower_bound(list.begin(), list.end(), o.order_, [](const Object* p, unsigned long long order) { return p->order_ < order; });
  if (at != list.end() && *at == &o) list.erase(at);
  if (list.empty()) byName_.erase(it);
}

void Scene::Renamed(Object& o, std::string_view oldName) {
  Unindex(o, oldName);
  Index(o);
}

void Scene::EraseDestroyed() {
  std::vector<decltype(byName_)::iterator> touched;
  for (auto& o : objects_)
    if (o->pendingDestroy_)
      if (auto it = byName_.find(std::string_view(o->name_)); it != byName_.end()) touched.push_back(it);
  if (touched.empty()) return;
  // Three pending objects with one name give three equal iterators. Sorting by address only brings
  // them together for unique; a leftover duplicate could be used after its entry was erased.
  std::sort(touched.begin(), touched.end(), [](auto a, auto b) { return &*a < &*b; });
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (auto it : touched) {
    std::erase_if(it->second, [](const Object* p) { return p->pendingDestroy_; });
    if (it->second.empty()) byName_.erase(it);
  }
  // The objects go last, since the sweep of the index reads pendingDestroy_ through its raw
  // pointers.
  std::erase_if(objects_, [](auto& o) { return o->pendingDestroy_; });
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  if (parent && parent->scene_ != this) return parent->scene_->CreateObject(std::move(name), parent);
  Add(std::make_unique<Object>(*this, std::move(name)));
  Object& o = *objects_.back();
  if (parent) o.transform().SetParent(&parent->transform(), false);
  if (Engine::Exists()) Engine::Current().ObjectCreated(o);
  return o;
}

Object& Scene::Instantiate(const Template& tpl, Object* parent, Vector3 worldPosition) {
  Engine& engine = Engine::Current();
  // Holds back Awake until EndBuild, so components wake with their fields set and the root already
  // at its world position.
  engine.BeginBuild();
  Object& root = CreateObject(tpl.name, parent);
  if (tpl.build) tpl.build(root);
  root.transform().SetPosition(worldPosition);
  engine.EndBuild();
  return root;
}

Object* Scene::Find(std::string_view name, bool includeInactive) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (Object* o : it->second)
    if (!o->destroyPending() && (includeInactive || o->activeInHierarchy())) return o;
  return nullptr;
}

void Scene::Adopt(Object& root) {
  // Gathered first and taken out of their scenes in one pass each, so a big tree moves in
  // linear time; they join this scene in the order they were reached.
  std::vector<Object*> moving;
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Children are pushed even when their parent is already in this scene. The last child is
    // popped first: a root with children A and B is reached as root, B, A, and they join in that
    // order.
    for (Transform* c : t->children()) stack.push_back(c);
    Object* o = &t->gameObject();
    if (o->scene_ != this) moving.push_back(o);
  }
  if (moving.empty()) return;
  std::unordered_set<Object*> wanted(moving.begin(), moving.end());
  std::vector<Scene*> sources;
  for (Object* o : moving)
    if (std::find(sources.begin(), sources.end(), o->scene_) == sources.end()) sources.push_back(o->scene_);
  std::unordered_map<Object*, std::unique_ptr<Object>> taken;
  for (Scene* from : sources) {
    for (auto& p : from->objects_)
      if (wanted.count(p.get())) {
        from->Unindex(*p, p->name_);
        Object* key = p.get();
        // Only ownership moves; the object keeps its address, so pointers to it stay good. The
        // emptied slot is swept out after the loop.
        taken.emplace(key, std::move(p));
      }
    std::erase_if(from->objects_, [](auto& p) { return !p; });
  }
  for (Object* o : moving)
    if (auto it = taken.find(o); it != taken.end()) Add(std::move(it->second));
}

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

}  // namespace kelvora::platform
