// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ShineBand.h"
#include "platform/scene/Transform.h"

namespace kelvora::platform {
namespace {

// Turns pictures placed in the world into triangles for the display backend. PlaceWorld gives a
// picture its position in pixels, DrawWithMaterial applies tint, texture window and fill, Draw
// builds the vertices and clips them, and DrawTriangles submits them. A positive "_Brillo" adds a
// second, additive pass using a white copy of the texture. Draw refills the same vertex and index
// buffers on each call, so the spans in a submitted call hold good only until the next Draw.
DisplayVertex Mix(const DisplayVertex& a, const DisplayVertex& b, float t) {
  DisplayVertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  v.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                  a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
  return v;
}

// Cuts a convex polygon to the screen (with a margin), keeping texture coordinates and colours
// true. Rasterizers lose precision on coordinates far outside the target (a long scenery strip
// was drawn with the wrong part of its picture), so nothing far off screen reaches them.
void ClipToScreen(std::vector<DisplayVertex>& poly, Vector2 screen) {
  // On a 1920 by 1080 screen the kept area runs from -64 to 1984 across and from -64 to 1144 down.
  const float margin = 64.f;
  const float lo[2] = {-margin, -margin};
  const float hi[2] = {screen.x + margin, screen.y + margin};
  bool inside = true;
  for (const DisplayVertex& v : poly)
    inside = inside && v.x >= lo[0] && v.x <= hi[0] && v.y >= lo[1] && v.y <= hi[1];
  // A polygon wholly within the area is left untouched, without any copying.
  if (inside) return;
  std::vector<DisplayVertex> out;
  // Each pass cuts against one side and feeds the next: left, top, right, bottom. The remainder
  // picks the axis, and the first two passes use the low limits. A polygon entirely outside ends
  // up empty.
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    const int axis = edge % 2;
    const bool low = edge < 2;
    const float limit = low ? lo[axis] : hi[axis];
    auto coord = [axis](const DisplayVertex& v) { return axis == 0 ? v.x : v.y; };
    auto in = [&](const DisplayVertex& v) { return low ? coord(v) >= limit : coord(v) <= limit; };
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const DisplayVertex& a = poly[i];
      const DisplayVertex& b = poly[(i + 1) % poly.size()];
      if (in(a)) out.push_back(a);
      // Where a side crosses the limit, the crossing point is added. From x = -164 to x = 36 with
      // the limit at -64, t is 100 / 200 = 0.5. One end is in and the other out, so the
      // coordinates differ and the divisor is not zero.
      if (in(a) != in(b)) out.push_back(Mix(a, b, (limit - coord(a)) / (coord(b) - coord(a))));
    }
    poly.swap(out);
  }
}

}  // namespace

RenderContext::RenderContext(DisplayBackend& backend, const Camera* camera)
    : backend_(backend), camera_(camera) {
  // The size is copied once, so a context does not follow a backend that is resized later.
  screenSize_ = {static_cast<float>(backend.width()), static_cast<float>(backend.height())};
  if (camera_) pixelsPerUnit_ = camera_->pixelsPerUnit();
}

// Flips the vertical axis, since screen points count up from the bottom and backend pixels down
// from the top: on a screen 1080 high, y = 1000 becomes 80. Without a camera, world x and y are
// taken as screen points.
Vector2 RenderContext::WorldToPixel(Vector3 world) const {
  Vector2 s = camera_ ? camera_->WorldToScreen(world) : world.xy();
  return {s.x, screenSize_.y - s.y};
}

// Three corners are enough because the fourth is origin + axisS + axisT; rotation and uneven scale
// are carried by the two axes.
ScreenPlacement RenderContext::PlaceWorld(const Transform& t, Vector2 lo, Vector2 hi) const {
  Vector2 o = WorldToPixel(t.TransformPoint({lo.x, lo.y, 0}));
  Vector2 sx = WorldToPixel(t.TransformPoint({hi.x, lo.y, 0}));
  Vector2 ty = WorldToPixel(t.TransformPoint({lo.x, hi.y, 0}));
  return {o, sx - o, ty - o};
}

void RenderContext::Draw(const PictureDraw& d) {
  const auto& pts = d.shape.points();
  if (pts.size() < 3) return;
  vertices_.clear();
  indices_.clear();
  for (Vector2 st : pts) {
    DisplayVertex v;
    Vector2 p = d.place.At(st);
    v.x = p.x;
    v.y = p.y;
    v.color = Color::Lerp(d.bottomColor, d.topColor, st.y);
    // The order is scale, offset, clamp, then flip, so a flip mirrors the whole texture and not
    // just the window shown. For st.x = 0.25, scale 1 and offset 0.5, u is 0.75, or 0.25 when
    // flipped.
    float u = std::clamp(st.x * d.uvScale.x + d.uvOffset.x, 0.f, 1.f);
    float w = std::clamp(st.y * d.uvScale.y + d.uvOffset.y, 0.f, 1.f);
    if (d.flipX) u = 1.f - u;
    if (d.flipY) w = 1.f - w;
    v.u = u;
    v.v = 1.f - w;  // textures store their top row first
    vertices_.push_back(v);
  }
  ClipToScreen(vertices_, screenSize_);
  // Clipping may have removed the whole polygon.
  if (vertices_.size() < 3) return;
  // Builds a fan around vertex 0, which is valid because the polygon is convex and clipping keeps
  // it so. Five vertices give 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  DrawTriangles(showsPictures() ? d.texture : nullptr, d.blend, vertices_, indices_, d.material);
}

void RenderContext::DrawTriangles(const TexturePtr& texture, BlendMode blend,
                                  std::span<const DisplayVertex> v, std::span<const int> indices,
                                  const Material* material) {
  if (v.empty()) return;
  DrawCall call;
  call.material = material;
  call.texture = texture;
  call.blend = blend;
  call.vertices = v;
  call.indices = indices;
  backend_.Draw(call);
  ++submitted_;
}

void RenderContext::DrawWithMaterial(PictureDraw d, const Material* m) {
  if (!m) {
    Draw(d);
    return;
  }
  // The draw was passed by value, so these changes do not reach the caller.
  d.material = m;
  Color mc = m->color();
  d.bottomColor = d.bottomColor * mc;
  d.topColor = d.topColor * mc;
  // The material's texture window replaces the one in the draw, unlike the colours, which are
  // multiplied.
  d.uvScale = m->mainTextureScale();
  d.uvOffset = m->mainTextureOffset();
  float fill = m->GetFloat("_Fill", 1.f);
  // A fill of 1 or more leaves the shape whole, and a negative one is treated as 0.
  if (fill < 1.f) d.shape.Clip(1, 0, std::max(0.f, fill));
  if (ShineBand::Shown(*m)) ShineBand::Draw(*this, d, *m);
  else Draw(d);
  // Plain-colour draws and shapes emptied by the fill get no brightening.
  if (!d.texture || d.shape.empty()) return;

  float brillo = std::clamp(m->GetFloat("_Brillo", 0.f), 0.f, 1.f);
  const bool shine = m->GetFloat("_ShowShine", 0.f) >= 0.5f;
  if (brillo <= 0 && !shine) return;
  PictureDraw extra = d;
  extra.blend = BlendMode::Additive;
  // The white copy makes the added light independent of the picture's own colours. A backend that
  // shows no pictures skips making it, as Draw drops the texture there anyway.
  extra.texture = showsPictures() ? Silhouette(d.texture) : d.texture;
  if (brillo > 0) {
    // The strength goes into the colour as a grey, 0.3 giving (0.3, 0.3, 0.3), while alpha stays
    // that of the base draw.
    Color c(brillo, brillo, brillo, 1);
    extra.bottomColor = c.WithAlpha(d.bottomColor.a);
    extra.topColor = c.WithAlpha(d.topColor.a);
    Draw(extra);
  }
}

TexturePtr RenderContext::Silhouette(const TexturePtr& texture) {
  struct Entry {
    // A weak reference lets the source texture be freed while its white copy is cached; expiry
    // then marks the entry for removal.
    std::weak_ptr<const Texture> source;
    TexturePtr white;
  };
  // Shared by all contexts and without a lock, so calls have to stay on one thread. Entries are
  // found by texture id alone, which relies on ids being distinct.
  static std::unordered_map<std::uint64_t, Entry> cache;
  if (!texture) return nullptr;
  if (auto it = cache.find(texture->id()); it != cache.end()) return it->second.white;
  // The sweep drops only entries whose source is gone, so the cache can exceed 256 while more
  // textures than that are alive.
  if (cache.size() > 256)
    std::erase_if(cache, [](auto& e) { return e.second.source.expired(); });
  SDL_Surface* src = texture->surface();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < src->h; ++y) {
    // Alpha is read from the fourth byte of each pixel, so the source surface must have four bytes
    // per pixel with alpha last.
    const auto* in = static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch;
    auto* out = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < src->w; ++x) {
      out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
      out[x * 4 + 3] = in[x * 4 + 3];
    }
  }
  TexturePtr white = Texture::FromSurface(s);
  cache[texture->id()] = {texture, white};
  return white;
}

}  // namespace kelvora::platform
