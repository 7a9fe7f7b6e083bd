// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a drawable gets while the frame is drawn: the camera, the backend, and helpers that turn
// a picture placed on screen (with its material) into triangles.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ConvexPolygon.h"
#include "platform/render/DisplayBackend.h"
#include "platform/render/Texture.h"

namespace kelvora::platform {

class Camera;
class Material;
class Transform;

/// Picture space (s, t from 0 to 1, origin at the picture's bottom-left) to backend pixels:
/// origin + s * axisS + t * axisT.
struct ScreenPlacement {
  Vector2 origin, axisS, axisT;
  Vector2 At(Vector2 st) const { return origin + axisS * st.x + axisT * st.y; }
};

struct PictureDraw {
  TexturePtr texture;  // nullptr: plain colour
  ScreenPlacement place;
  ConvexPolygon shape = ConvexPolygon::UnitSquare();
  Vector2 uvScale{1, 1}, uvOffset{0, 0};  // texture coordinate = st * scale + offset (clamped)
  bool flipX = false, flipY = false;
  Color bottomColor, topColor;
  BlendMode blend = BlendMode::Alpha;
  const Material* material = nullptr;  // handed to the backend with the draw
};

class RenderContext {
public:
  RenderContext(DisplayBackend& backend, const Camera* camera);

  DisplayBackend& backend() const { return backend_; }
  bool showsPictures() const { return backend_.showsPictures(); }
  const Camera* camera() const { return camera_; }
  /// Backend pixels per world unit (0 without a camera).
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Backend pixel (origin top-left) of a world point; needs a camera.
  Vector2 WorldToPixel(Vector3 world) const;
  /// Placement of the local rectangle [localMin, localMax] of a transform, in backend pixels.
  ScreenPlacement PlaceWorld(const Transform& t, Vector2 localMin, Vector2 localMax) const;

  /// Submits one picture draw (nothing when its shape is empty).
  void Draw(const PictureDraw& d);
  /// Applies a material's drawn properties (see Material.h) and submits the base draw and any
  /// brightening or shine passes. `material` may be null.
  void DrawWithMaterial(PictureDraw d, const Material* material);
  /// Submits triangles as they are.
  void DrawTriangles(const TexturePtr& texture, BlendMode blend, std::span<const DisplayVertex> v,
                     std::span<const int> indices, const Material* material = nullptr);
  /// Draw calls submitted through this context.
  int submitted() const { return submitted_; }

  /// A white copy of a texture with its alpha (for additive brightening); cached per texture.
  static TexturePtr Silhouette(const TexturePtr& texture);

private:
  DisplayBackend& backend_;
  const Camera* camera_;
  float pixelsPerUnit_ = 0;
  Vector2 screenSize_;
  int submitted_ = 0;
  std::vector<DisplayVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace kelvora::platform
