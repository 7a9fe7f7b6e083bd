// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene object: name, tag, physics layer, active flag and transform; it owns its components.
// Objects are created through a Scene (or from a Template) and destroyed at the end of a frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kelvora::platform {

class Scene;

class Object : public Tracked {
public:
  Object(Scene& scene, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switching off calls OnDisable on every enabled component below and stops their routines;
  /// switching on wakes components that never woke, then calls OnEnable.
  void SetActive(bool active);

  /// A dormant object, with everything below it, keeps its state, its activity and its
  /// components' Awake, Start, OnEnable, timed calls and routines, but takes no part in the rest of
  /// the frame: no FixedUpdate, Update or LateUpdate; its colliders leave the physics world (ending
  /// their contacts, as switching them off would) and meet no query; its pictures are neither drawn
  /// nor seen. Its transforms are worked out when read rather than kept up to date as parents
  /// move, so a parent that moves costs nothing for them. Animators go on playing. For content no
  /// camera, contact or query can reach yet (a level's pieces far ahead of the view): woken, it
  /// carries on exactly as if it had never slept, provided its per-frame hooks would have done
  /// nothing in the meantime.
  void SetDormant(bool dormant);
  bool dormantSelf() const { return dormantSelf_; }
  /// Dormant itself or below a dormant object.
  bool dormantInHierarchy() const { return dormantInHierarchy_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  /// True once Destroy was asked for (the object still exists until the end of the frame).
  bool destroyPending() const { return pendingDestroy_; }

  /// Adds a component. While a scene or template is being built, its Awake waits until the
  /// build is done (so the builder can set fields first); otherwise it wakes at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
  }
  /// First match on this object or below, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the named operation on every component of this object that defines it (animation
  /// events and buttons). False, with a warning, when none does.
  bool SendMessage(std::string_view operation);

  /// Destroys the object and everything below it at the end of the frame.
  static void Destroy(Object* object);
  /// Destroys one component at the end of the frame.
  static void Destroy(Component* component);
  /// Keeps the object (its root, with all children) across scene loads.
  static void DontDestroyOnLoad(Object* object);
  /// The first active object with that name, in the loaded scene then among survivors.
  static Object* Find(std::string_view name);
  /// Like Find but also inactive objects.
  static Object* FindIncludingInactive(std::string_view name);
  static Object* FindWithTag(std::string_view tag);
  static std::vector<Object*> FindAllWithTag(std::string_view tag);

private:
  friend class Transform;
  friend class Scene;
  friend class Engine;

  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged(bool wasActiveInHierarchy);
  void RefreshActive(bool notify);
  void RefreshDormant();
  void MarkDestroyRecursive();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }

  Scene* scene_;
  /// Place among its scene's objects (see Scene), 0 while it belongs to none yet.
  unsigned long long order_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool dormantSelf_ = false;
  bool dormantInHierarchy_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace kelvora::platform
