// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Material.h"

namespace kelvora::platform {

// Stores floats and vectors in two separate maps, so one name can hold a value of each kind. Each
// setter raises version_, even when the value stays the same, and the colour and texture setters
// do so through SetVector. Getters never add an entry: an unset property gives the fallback and
// still counts as absent.
void Material::SetFloat(std::string_view property, float value) {
  ++version_;
  if (auto it = floats_.find(property); it != floats_.end()) it->second = value;
  else floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

// Tells a stored value equal to the fallback from one never set, which GetFloat alone cannot do.
bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetVector(std::string_view property, Vector4 value) {
  ++version_;
  if (auto it = vectors_.find(property); it != vectors_.end()) it->second = value;
  else vectors_.emplace(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property, Vector4 fallback) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? fallback : it->second;
}

bool Material::HasVector(std::string_view property) const {
  return vectors_.find(property) != vectors_.end();
}

// Opaque white when "_Color" is unset, so multiplying by it leaves the tint unchanged.
Color Material::color() const {
  Vector4 v = GetVector("_Color", {1, 1, 1, 1});
  return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(Color c) { SetVector("_Color", {c.r, c.g, c.b, c.a}); }

Vector2 Material::mainTextureScale() const {
  Vector4 v = GetVector("_MainTexScale", {1, 1});
  return {v.x, v.y};
}

void Material::SetMainTextureScale(Vector2 s) { SetVector("_MainTexScale", {s.x, s.y}); }

Vector2 Material::mainTextureOffset() const {
  Vector4 v = GetVector("_MainTexOffset", {0, 0});
  return {v.x, v.y};
}

void Material::SetMainTextureOffset(Vector2 o) { SetVector("_MainTexOffset", {o.x, o.y}); }

}  // namespace kelvora::platform
