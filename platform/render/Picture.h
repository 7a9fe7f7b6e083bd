#pragma once
// A picture the game draws: an SVG file rasterized at the size it is drawn (cached per size
// bucket), or a fixed texture (downloaded pictures, generated ones). Shared, never copied.
#include <map>
#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

namespace kelvora::platform {

class Picture {
public:
  /// Art is drawn at this many pixels per world unit on the 1080p reference screen.
  static constexpr float PixelsPerUnit = 100.f;
  /// Largest raster made, in pixels per side.
  static constexpr int MaxRasterSide = 2048;

  /// A picture from SVG text; nullptr (with a log line) when it does not parse.
  static std::shared_ptr<Picture> FromSvg(std::string name, std::string svgText);
  /// A picture that always draws `texture` (scaled as needed).
  static std::shared_ptr<Picture> FromTexture(std::string name, TexturePtr texture);

  const std::string& name() const { return name_; }
  /// Natural size in pixels at the reference resolution.
  Vector2 pixelSize() const { return pixelSize_; }
  /// Natural size in world units (pixel size / PixelsPerUnit).
  Vector2 worldSize() const { return pixelSize_ / PixelsPerUnit; }
  /// Where the picture sits in its texture, as fractions: x min, y min, x max, y max. Pictures
  /// fill their raster, so this is the whole texture.
  Vector4 textureRect() const { return {0, 0, 1, 1}; }

  /// A raster at least `heightPx` tall (the next size bucket, at most MaxRasterSide), made once
  /// per bucket. nullptr when it cannot be made.
  TexturePtr Raster(float heightPx) const;
  /// The bucket height Raster uses for a request.
  static int BucketFor(float heightPx);
  /// Number of rasters made so far (tests check the cache).
  int rasterCount() const { return static_cast<int>(rasters_.size()); }

private:
  Picture() = default;
  std::string name_;
  std::string svg_;
  TexturePtr fixed_;
  Vector2 pixelSize_;
  mutable std::map<int, TexturePtr> rasters_;
  mutable bool failed_ = false;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace kelvora::platform
