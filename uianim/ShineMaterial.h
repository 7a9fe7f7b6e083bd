// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shine program's five material properties and the picture they are set on: a sprite
// picture's own material, else a UI image's (given its own copy the first time).
#include "platform/render/Material.h"
#include "platform/render/Picture.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Image;
class Object;
class SpriteRenderer;
}  // namespace kelvora::platform

namespace kelvora {

struct ShineProperties {
  static constexpr const char* ShinePercentage = "_ShinePercentage";
  static constexpr const char* Slope = "_Slope";
  static constexpr const char* ShineWidth = "_ShineWidth";
  static constexpr const char* ShowShine = "_ShowShine";
  static constexpr const char* Rect = "_Rect";
};

struct ShinePicture {
  platform::Ref<platform::SpriteRenderer> sprite;
  platform::Ref<platform::Image> image;

  /// Finds the sprite picture or UI image on `object`.
  static ShinePicture On(const platform::Object& object);
  /// The material to set properties on (this picture's own), or nullptr when there is no picture.
  platform::MaterialPtr Material() const;
  /// The picture shown (sprite first), or nullptr.
  platform::PicturePtr Picture() const;
  bool found() const { return sprite || image; }
};

}  // namespace kelvora
