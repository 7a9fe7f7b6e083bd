// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the interface pieces that draw (images, texts): a colour, whether pointers hit it, an
// optional material (the known properties of Material.h apply). Needs a RectTransform on its
// object; without one it draws nothing and is never hit.
#include "platform/render/Colored.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class RectTransform;

/// What a graphic gets when it is drawn.
struct UiDrawContext {
  RenderContext& render;
  ScreenPlacement rect;  // its rectangle in backend pixels (s, t: 0..1 across it)
  Vector2 rectSize;      // canvas units
  float scale;           // backend pixels per canvas unit
  float alpha;           // from canvas groups
};

class Graphic : public Component, public Colored {
public:
  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  const MaterialPtr& material() const { return material_; }
  /// Shared as given; nullptr draws plainly.
  void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
  RectTransform* rectTransform() const;

protected:
  friend class UiSystem;
  virtual void Populate(UiDrawContext& context) = 0;

private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  MaterialPtr material_;
};

}  // namespace kelvora::platform
