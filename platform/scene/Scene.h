#pragma once
// The objects of one loaded scene (or of the survivors' holder). The scene owns its objects;
// the engine runs their components.
#include <memory>
#include <string>
#include <string_view>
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

  /// First object with that name (active only unless asked), nullptr when none.
  Object* Find(std::string_view name, bool includeInactive = false) const;
  std::vector<Object*> RootObjects() const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

private:
  friend class Engine;
  friend class Object;
  /// Moves `root` and every object under it that another scene owns into this one.
  void Adopt(Object& root);
  std::string name_;
  std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace kelvora::platform
