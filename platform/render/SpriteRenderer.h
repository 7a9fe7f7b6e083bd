// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture in the world: centred on its object, `size()` world units before the object's scale
// (the picture's own pixel size at 100 px per unit), tinted, optionally mirrored, drawn with a
// material whose known properties are listed in Material.h.
#include <string_view>

#include "platform/render/Colored.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Picture.h"

namespace kelvora::platform {

class SpriteRenderer : public Drawable, public Colored {
public:
  SpriteRenderer();

  const PicturePtr& picture() const { return picture_; }
  /// Nothing is drawn without a picture; a missing name is logged once by the library.
  void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }
  void SetPicture(std::string_view resourceName);

  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }

  /// Draws the marks of ColorPattern `kind` over the picture's light fill in `ink` (its alpha
  /// times the sprite's), following the picture, its mirroring and its fades; a kind below 0
  /// draws none.
  void SetPattern(int kind, Color ink);
  int pattern() const { return pattern_; }
  Color patternInk() const { return ink_; }

  /// This renderer's own material (made from the shared one the first time it is asked for,
  /// so changes touch only this renderer).
  Material& material();
  /// The material as it is shared; may be the same object for many renderers.
  const MaterialPtr& sharedMaterial() const { return material_; }
  void SetSharedMaterial(MaterialPtr m);

  /// World size before the object's scale (zero without a picture).
  Vector2 size() const;
  Rect worldBounds() const override;

protected:
  void Draw(RenderContext& context) override;

private:
  PicturePtr picture_;
  Color color_ = Color::White();
  bool flipX_ = false, flipY_ = false;
  MaterialPtr material_;
  bool ownsMaterial_ = true;
  int pattern_ = -1;
  Color ink_ = Color::Clear();
  PicturePtr patterned_;     // the pattern's marks, made when first drawn...
  PicturePtr patternedFor_;  // ...for this picture
};

}  // namespace kelvora::platform
