#include "platform/scene/Scene.h"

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
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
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

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

}  // namespace kelvora::platform
