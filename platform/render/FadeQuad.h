// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full-screen quad drawn over everything else (world and interface): scene fades to and from
// a colour. Nothing is drawn while its alpha is 0.
#include <vector>

#include "platform/render/Colored.h"
#include "platform/render/Picture.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class RenderContext;

class FadeQuad : public Component, public Colored {
public:
  FadeQuad();
  ~FadeQuad() override;

  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  /// Optional picture stretched over the screen (tinted by the colour); none draws the colour.
  void SetPicture(PicturePtr p) { picture_ = std::move(p); }
  const PicturePtr& picture() const { return picture_; }

  /// Active fades in creation order (the render system draws them last).
  static std::vector<FadeQuad*> AllActive();
  void DrawOver(RenderContext& context) const;

private:
  Color color_ = Color(0, 0, 0, 0);
  PicturePtr picture_;
};

}  // namespace kelvora::platform
