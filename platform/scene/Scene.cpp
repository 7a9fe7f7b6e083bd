/*
 * Owns the objects of one scene and creates, finds and moves them. Instantiate makes its root
 * through CreateObject, which hands over to the parent's scene when that is another one, so a new
 * child has the same owner as its parent. Adopt moves ownership of a whole tree without moving any
 * object in memory.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

Scene::~Scene() {
  // Break parent links first so no transform points at a freed sibling while objects go.
  for (auto& o : objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  objects_.clear();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
  if (parent && parent->scene_ != this) return parent->scene_->CreateObject(std::move(name), parent);
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  // Refers to the heap object, not the vector slot, so it stays valid when objects_ grows.
  Object& o = *objects_.back();
  if (parent) o.transform().SetParent(&parent->transform(), false);
  if (Engine::Exists()) Engine::Current().ObjectCreated(o);
  return o;
}

Object& Scene::Instantiate(const Template& tpl, Object* parent, Vector3 worldPosition) {
  Engine& engine = Engine::Current();
  engine.BeginBuild();
  Object& root = CreateObject(tpl.name, parent);
  if (tpl.build) tpl.build(root);
  // Set before EndBuild, so the root is already in place when the build closes.
  root.transform().SetPosition(worldPosition);
  engine.EndBuild();
  return root;
}

Object* Scene::Find(std::string_view name, bool includeInactive) const {
  for (auto& o : objects_)
    if (o->name() == name && !o->destroyPending() && (includeInactive || o->activeInHierarchy()))
      return o.get();
  return nullptr;
}

void Scene::Adopt(Object& root) {
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Children are stacked before the owner check, so a tree below an object already owned here is
    // still walked.
    for (Transform* c : t->children()) stack.push_back(c);
    Object* o = &t->gameObject();
    Scene* from = o->scene_;
    if (from == this) continue;
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [o](auto& p) { return p.get() == o; });
    if (it == from->objects_.end()) continue;
    // Only the unique_ptr moves; the object keeps its address, so the transform pointers on the
    // stack stay valid.
    objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    o->scene_ = this;
  }
}

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

}  // namespace kelvora::platform
