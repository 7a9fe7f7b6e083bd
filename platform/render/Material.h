// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a picture is drawn: named float and vector properties. Drawing reads these (any other
// name is stored and read back for game code but not drawn):
//   "_Color"          vector (r, g, b, a), default (1, 1, 1, 1): multiplies the tint
//   "_MainTexScale"   vector (x, y), default (1, 1): texture scale; below 1 the picture is cropped
//   "_MainTexOffset"  vector (x, y), default (0, 0): texture offset (scale first, then offset)
//   "_Fill"           float 0..1, default 1: shows the picture from the left up to this fraction
//   "_Brillo"         float 0..1, default 0: brightens the picture towards white (additive)
//   "_ShowShine"      float, 1 shows a shine band across the picture, 0 (default) hides it
//   "_ShinePercentage" float: band position across the picture (-0.5 before it, 1.5 after it)
//   "_ShineWidth"     float, default 0.343: band width as a fraction of the picture width
//   "_Slope"          float, default 1.54: band slant (x shift per unit of height)
//   "_Rect"           vector: the picture's rectangle in its texture (x min, y min, x max, y max as
//                     fractions); the band runs across this rectangle. Zero or empty: the whole
//                     texture. The band is drawn by ShineBand.
// Texture coordinates run from the bottom-left corner of the picture.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace kelvora::platform {

class Material {
public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  /// Changes with every Set (the display backend redraws a frame whose materials changed).
  std::uint64_t version() const { return version_; }

  void SetFloat(std::string_view property, float value);
  /// The value, or `fallback` when the property was never set.
  float GetFloat(std::string_view property, float fallback = 0.f) const;
  bool HasFloat(std::string_view property) const;
  void SetVector(std::string_view property, Vector4 value);
  Vector4 GetVector(std::string_view property, Vector4 fallback = {}) const;
  bool HasVector(std::string_view property) const;

  /// "_Color" as a colour.
  Color color() const;
  void SetColor(Color c);
  /// "_MainTexScale" and "_MainTexOffset" as 2-vectors.
  Vector2 mainTextureScale() const;
  void SetMainTextureScale(Vector2 s);
  Vector2 mainTextureOffset() const;
  void SetMainTextureOffset(Vector2 o);

private:
  std::string name_;
  std::uint64_t version_ = 0;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace kelvora::platform
