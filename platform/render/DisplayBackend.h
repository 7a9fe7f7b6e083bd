// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where drawing goes: a window, an off-screen surface or nothing. The render system hands a
// backend coloured, optionally textured triangles in pixels (origin top-left, y down) between
// BeginFrame and EndFrame.
#include <span>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace kelvora::platform {

class Material;

enum class BlendMode { Alpha, Additive };

struct DisplayVertex {
  float x = 0, y = 0;  // pixels, origin top-left
  Color color;         // multiplies the texture (straight alpha)
  float u = 0, v = 0;  // texture coordinates, origin top-left, 0..1
};

struct DrawCall {
  TexturePtr texture;  // nullptr: plain colour
  BlendMode blend = BlendMode::Alpha;
  std::span<const DisplayVertex> vertices;
  std::span<const int> indices;  // triangles; empty: vertices taken three at a time
  /// The material of the picture drawn (null for text, particles and plain colours). Valid
  /// until EndFrame; a backend effect that reads it is redrawn when Material::version changes.
  const Material* material = nullptr;
};

class DisplayBackend {
public:
  virtual ~DisplayBackend() = default;
  /// Drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// False when pictures need not be rasterized (nothing is shown).
  virtual bool showsPictures() const { return true; }
  /// Reads pending system events into Input (window backends). False once quit was asked for.
  virtual bool PollEvents() { return true; }
  virtual void BeginFrame(Color clear) = 0;
  virtual void Draw(const DrawCall& call) = 0;
  virtual void EndFrame() = 0;
};

}  // namespace kelvora::platform
