// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objects of one loaded scene (or of the survivors' holder). The scene owns its objects;
// the engine runs their components.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Template.h"

namespace kelvora::platform {

class Object;

class Scene {
public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  /// A new object, at the origin (of its parent when given), active. An object belongs to the
  /// scene of its parent: made under an object of another scene (a survivor's, say), it is made
  /// in that one.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  /// A copy of a template, placed at a world position. Its components wake once it is built.
  Object& Instantiate(const Template& tpl, Object* parent = nullptr, Vector3 worldPosition = {});

  /// First object with that name (active only unless asked), nullptr when none. The objects of
  /// each name are indexed, so the cost does not grow with the scene.
  Object* Find(std::string_view name, bool includeInactive = false) const;
  std::vector<Object*> RootObjects() const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

private:
  friend class Engine;
  friend class Object;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  /// Moves `root` and every object under it that another scene owns into this one.
  void Adopt(Object& root);
  /// Appends an object to this scene (it becomes the last in order) and indexes it.
  void Add(std::unique_ptr<Object> object);
  void Index(Object& o);
  void Unindex(Object& o, std::string_view name);
  /// Called by Object::SetName once the object carries its new name.
  void Renamed(Object& o, std::string_view oldName);
  /// Drops every object marked for destruction, keeping the order of the rest.
  void EraseDestroyed();

  std::string name_;
  std::vector<std::unique_ptr<Object>> objects_;
  /// Position in objects_ where each object was, as a number that only grows: the objects of one
  /// name are kept in that order, so Find returns the first as a scan of objects_ would.
  unsigned long long nextOrder_ = 0;
  std::unordered_map<std::string, std::vector<Object*>, NameHash, std::equal_to<>> byName_;
};

}  // namespace kelvora::platform
