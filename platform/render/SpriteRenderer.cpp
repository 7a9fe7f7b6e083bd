// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Transform.h"

namespace kelvora::platform {

namespace {
// What every renderer draws with until it asks for a material of its own: most never do, and
// a level lays out thousands of them.
const MaterialPtr& DefaultMaterial() {
  static const MaterialPtr m = std::make_shared<Material>("Sprite");
  return m;
}
}  // namespace

// Starts as not owned, against the header's default, so that material() copies the shared default
// before anyone can change it.
SpriteRenderer::SpriteRenderer() : material_(DefaultMaterial()), ownsMaterial_(false) {}

void SpriteRenderer::SetPicture(std::string_view name) { picture_ = PictureLibrary::Find(name); }

Material& SpriteRenderer::material() {
  if (!ownsMaterial_) {
    // The copy keeps the shared material's current properties; a null one gives a fresh "Sprite"
    // material.
    material_ = std::make_shared<Material>(material_ ? *material_ : Material("Sprite"));
    ownsMaterial_ = true;
  }
  return *material_;
}

void SpriteRenderer::SetSharedMaterial(MaterialPtr m) {
  material_ = std::move(m);
  // The next material() call copies again, leaving `m` unchanged for its other users.
  ownsMaterial_ = false;
}

void SpriteRenderer::SetPattern(int kind, Color ink) {
  // Only the kind shapes the marks; the ink is applied at drawing, so changing it keeps them.
  if (kind != pattern_) patterned_.reset();
  pattern_ = kind;
  ink_ = ink;
}

Vector2 SpriteRenderer::size() const { return picture_ ? picture_->worldSize() : Vector2{}; }

Rect SpriteRenderer::worldBounds() const {
  // Minimum beyond maximum: an inverted, empty rectangle, not a point at the origin.
  if (!picture_) return {{1, 1}, {0, 0}};
  const Transform& t = transform();
  Vector2 c = t.position().xy();
  Vector2 e = t.WorldHalfExtents(size() * 0.5f);
  return {c - e, c + e};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!picture_ || color_.a <= 0) return;
  Vector2 h = size() * 0.5f;
  PictureDraw d;
  d.place = ctx.PlaceWorld(transform(), -h, h);
  // The larger of the height and the height the width implies, so a picture stretched sideways
  // still gets enough detail: 200 by 100 pixels with axes 300 and 50 long gives max(50, 150) =
  // 150.
  const float heightPx = std::max(d.place.axisT.Length(), d.place.axisS.Length() * picture_->pixelSize().y /
                                                              std::max(1.f, picture_->pixelSize().x));
  if (ctx.showsPictures()) {
    d.texture = picture_->Raster(heightPx);
    if (!d.texture) return;
  }
  d.flipX = flipX_;
  d.flipY = flipY_;
  d.bottomColor = d.topColor = color_;
  const bool patterned = pattern_ >= 0 && ink_.a > 0;
  PictureDraw marks;
  // Copied before `d` is moved away below; the marks share its place and mirroring.
  if (patterned) marks = d;
  ctx.DrawWithMaterial(std::move(d), material_.get());
  if (!patterned) return;

  // The marks are cut from this very picture; a new picture gets its own marks.
  if (!patterned_ || patternedFor_ != picture_) {
    patterned_ = Picture::Patterned(picture_, pattern_);
    patternedFor_ = picture_;
  }
  if (!patterned_) return;
  if (ctx.showsPictures()) {
    marks.texture = patterned_->Raster(heightPx);
    if (!marks.texture) return;
  }
  // The marks are drawn without the material, so its alpha is multiplied in here: ink 0.8, sprite
  // 0.5 and material 0.5 give 0.2.
  const float fade = color_.a * (material_ ? material_->color().a : 1.f);
  marks.bottomColor = marks.topColor = ink_.WithAlpha(ink_.a * fade);
  ctx.Draw(marks);
}

}  // namespace kelvora::platform
