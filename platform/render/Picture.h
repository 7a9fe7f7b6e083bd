// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture the game draws: an SVG file rasterized at the size it is drawn (cached per size
// bucket), or a fixed texture (downloaded pictures, generated ones). Shared, never copied.
//
// Rasters are made on worker threads (RasterWorkers) and kept on disk between runs
// (RasterDiskCache). The rasters held in memory by all pictures together are bounded: the
// least recently drawn are let go first (TrimRasters).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

namespace kelvora::platform {

struct RasterJob;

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
  /// The marks of ColorPattern `kind` cut to `base`'s light fill, at `base`'s size (one copy per
  /// picture and kind); nullptr for a picture that is not drawn from SVG or a kind out of range.
  static std::shared_ptr<const Picture> Patterned(const std::shared_ptr<const Picture>& base, int kind);
  ~Picture();

  const std::string& name() const { return name_; }
  /// Natural size in pixels at the reference resolution.
  Vector2 pixelSize() const { return pixelSize_; }
  /// Natural size in world units (pixel size / PixelsPerUnit).
  Vector2 worldSize() const { return pixelSize_ / PixelsPerUnit; }
  /// Where the picture sits in its texture, as fractions: x min, y min, x max, y max. Pictures
  /// fill their raster, so this is the whole texture.
  Vector4 textureRect() const { return {0, 0, 1, 1}; }

  /// A raster at least `heightPx` tall (the next size bucket, at most MaxRasterSide), made once
  /// per bucket. While that bucket is still being made, another bucket already made stands in;
  /// with none, the call waits for it, unless misses are deferred (then it returns nullptr and
  /// counts a miss). nullptr when it cannot be made.
  TexturePtr Raster(float heightPx) const;
  /// Starts making the raster Raster(heightPx) would return, without waiting.
  void Prefetch(float heightPx) const;
  /// The bucket height Raster uses for a request.
  static int BucketFor(float heightPx);
  /// Number of rasters made so far and held (tests check the cache).
  int rasterCount() const { return static_cast<int>(rasters_.size()); }

  /// Deferred misses: while on, Raster never waits. The render system draws a frame this way,
  /// then waits for every raster it missed at once and draws the frame again.
  static void SetDeferMisses(bool on);
  /// Misses counted since the last call (and resets the count).
  static int TakeMisses();
  /// Marks the start of a frame (raster use is dated by frame).
  static void NextFrame();
  /// Bytes of pixels held by every picture's rasters.
  static std::size_t HeldBytes();
  /// Budget for HeldBytes; TrimRasters lets go of the least recently used rasters above it.
  static constexpr std::size_t RasterBudgetBytes = 64u << 20;
  /// Drops this picture's rasters not used since frame `before`, or all when `before` < 0.
  void DropRasters(long long before) const;
  /// Lets go of rasters of `pictures` unused for a long while, then of the least recently used
  /// ones until HeldBytes is within the budget (never of those drawn in this or the last frame;
  /// they are made again, from the disk cache, when next drawn).
  static void TrimRasters(const std::vector<const Picture*>& pictures);

private:
  struct Source;
  struct Entry {
    TexturePtr texture;
    long long lastUsed = 0;
  };
  Picture() = default;
  std::shared_ptr<RasterJob> Start(int height, int width) const;
  TexturePtr Collect(int key, RasterJob& job) const;
  TexturePtr Fallback(int key) const;

  std::string name_;
  std::shared_ptr<Source> source_;
  TexturePtr fixed_;
  Vector2 pixelSize_;
  Vector2 naturalSize_;  // before rounding up to whole pixels
  mutable std::map<int, Entry> rasters_;
  mutable std::map<int, std::shared_ptr<RasterJob>> pending_;
  mutable bool failed_ = false;
  mutable bool uniform_ = false;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace kelvora::platform
