#include "platform/render/ShineBand.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace kelvora::platform {
namespace {

// The band's light: a warm white (palette accent mixed into white).
constexpr Color kLight(1.f, 0.96f, 0.82f);

Color TowardsLight(Color c, float amount) {
  return {c.r + (kLight.r - c.r) * amount, c.g + (kLight.g - c.g) * amount, c.b + (kLight.b - c.b) * amount, c.a};
}

}  // namespace

bool ShineBand::Shown(const Material& m) { return m.GetFloat("_ShowShine", 0.f) >= 0.5f; }

void ShineBand::Draw(RenderContext& ctx, const PictureDraw& d, const Material& m) {
  const float p = m.GetFloat("_ShinePercentage", -0.5f);
  const float half = std::max(0.f, m.GetFloat("_ShineWidth", 0.343f)) * 0.5f;
  const float slope = m.GetFloat("_Slope", 1.54f);
  // The band's centre line rises `slope` per unit across the picture's rectangle:
  // a = p + (b - 0.5) / slope, with (a, b) the position in that rectangle (0..1 each way).
  const float k = std::fabs(slope) < 0.01f ? 0.f : 1.f / slope;
  Vector4 r = m.GetVector("_Rect", {0, 0, 1, 1});
  if (!(r.z - r.x > 1e-6f) || !(r.w - r.y > 1e-6f)) r = {0, 0, 1, 1};
  // Picture space (s, t) to the rectangle: through the texture coordinate st * scale + offset.
  const float a1 = d.uvScale.x / (r.z - r.x), a0 = (d.uvOffset.x - r.x) / (r.z - r.x);
  const float b1 = d.uvScale.y / (r.w - r.y), b0 = (d.uvOffset.y - r.y) / (r.w - r.y);
  // a - k b <= c, in (s, t): a1 s - k b1 t <= c - a0 + k b0.
  auto below = [&](ConvexPolygon shape, float c) { return shape.Clip(a1, -k * b1, c - a0 + k * b0); };
  auto above = [&](ConvexPolygon shape, float c) { return shape.Clip(-a1, k * b1, -(c - a0 + k * b0)); };

  const float centre = p - 0.5f * k;
  const float cuts[4] = {centre - half, centre - half * 0.5f, centre + half * 0.5f, centre + half};
  const int levels[5] = {0, 1, 2, 1, 0};
  for (int i = 0; i < 5; ++i) {
    ConvexPolygon slice = d.shape;
    if (i > 0) slice = above(std::move(slice), cuts[i - 1]);
    if (i < 4) slice = below(std::move(slice), cuts[i]);
    if (slice.empty() || slice.Area() <= 0) continue;
    PictureDraw part = d;
    part.shape = std::move(slice);
    if (levels[i] > 0) {
      // The light goes into the tint (white pictures take their colour from it) and into the
      // texture (coloured pictures), so both kinds shine alike.
      const float amount = levels[i] >= 2 ? CoreLight : EdgeLight;
      part.bottomColor = TowardsLight(d.bottomColor, amount);
      part.topColor = TowardsLight(d.topColor, amount);
      if (d.texture && ctx.showsPictures())
        if (TexturePtr lit = Lightened(d.texture, levels[i])) part.texture = std::move(lit);
    }
    ctx.Draw(part);
  }
}

TexturePtr ShineBand::Lightened(const TexturePtr& texture, int level) {
  struct Entry {
    std::weak_ptr<const Texture> source;
    TexturePtr lit;
  };
  static std::map<std::pair<std::uint64_t, int>, Entry> cache;
  if (!texture || level <= 0) return texture;
  const auto key = std::make_pair(texture->id(), level);
  if (auto it = cache.find(key); it != cache.end() && !it->second.source.expired()) return it->second.lit;
  if (cache.size() > 256) std::erase_if(cache, [](auto& e) { return e.second.source.expired(); });
  SDL_Surface* src = texture->surface();
  if (!src) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const float amount = level >= 2 ? CoreLight : EdgeLight;
  std::uint8_t table[3][256];
  for (int c = 0; c < 3; ++c)  // towards white: the tint carries the warmth
    for (int v = 0; v < 256; ++v)
      table[c][v] = Color::ToByte(v / 255.f + (1.f - v / 255.f) * amount);
  for (int y = 0; y < src->h; ++y) {
    const auto* in = static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch;
    auto* out = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < src->w; ++x) {
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = table[c][in[x * 4 + c]];
      out[x * 4 + 3] = in[x * 4 + 3];
    }
  }
  TexturePtr lit = Texture::FromSurface(s);
  cache[key] = {texture, lit};
  return lit;
}

}  // namespace kelvora::platform
