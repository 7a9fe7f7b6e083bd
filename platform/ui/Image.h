// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture (or a plain colour when it has none) filling its rectangle, tinted by its colour.
// A fill amount below 1 shows part of it: from one side (horizontal, vertical) or as a sweep
// around the centre (radial).
#include <string_view>

#include "platform/render/Picture.h"
#include "platform/ui/Graphic.h"

namespace kelvora::platform {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
  const PicturePtr& picture() const { return picture_; }
  void SetPicture(PicturePtr p) { picture_ = std::move(p); }
  /// A missing name draws nothing (logged once by the library).
  void SetPicture(std::string_view resourceName);
  /// Draws a texture as it is (downloaded pictures).
  void SetTexture(TexturePtr texture);

  float fillAmount() const { return fill_; }
  /// Clamped to 0..1.
  void SetFillAmount(float f);
  FillMethod fillMethod() const { return method_; }
  void SetFillMethod(FillMethod m) { method_ = m; }
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return origin_; }
  void SetFillOrigin(int origin) { origin_ = origin; }
  bool fillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool on) { clockwise_ = on; }
  /// Keeps the picture's aspect inside the rectangle (centred) instead of stretching it.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  /// A plain-colour image (no picture) with rounded corners of this radius in canvas units, at
  /// most half the shorter side: a large radius makes a pill, a square then a circle. Fill is
  /// not applied to rounded images.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r > 0 ? r : 0; }

protected:
  void Populate(UiDrawContext& context) override;

private:
  void DrawRadial(UiDrawContext& ctx, const ScreenPlacement& place, const TexturePtr& tex, Color c);
  void DrawRounded(UiDrawContext& ctx, Color c);

  PicturePtr picture_;
  bool missingPicture_ = false;  // a picture was asked for and not found: draw nothing
  float fill_ = 1.f;
  FillMethod method_ = FillMethod::Horizontal;
  int origin_ = 0;
  bool clockwise_ = true;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0;
};

}  // namespace kelvora::platform
