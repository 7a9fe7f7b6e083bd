// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ShineBand.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace kelvora::platform {
namespace {

// The band's light: a warm white (the palette's accent mixed into white).
constexpr Color kLight(1.f, 0.96f, 0.82f);

struct Band {
  int step;            // position on the grid
  float half, k;       // half width; x shift per unit of height (1 / slope)
  Vector4 rect;        // the picture's rectangle in its texture
};

using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, int, std::uint32_t>;

struct Entry {
  std::weak_ptr<const Texture> source;
  TexturePtr lit;
  long long used;
};

std::map<Key, Entry>& Cache() {
  static std::map<Key, Entry> cache;
  return cache;
}

// The smallest copy a band is baked into, in pixels across.
constexpr int kMinBake = 128;

int Quantize(float v, float scale) { return static_cast<int>(std::lround(v * scale)); }

float StepPosition(int step) { return -0.5f + 2.f * static_cast<float>(step) / static_cast<float>(ShineBand::Steps); }

// The texture with the band at `b` baked in, red, green and blue first multiplied by `tint`.
TexturePtr Bake(const Texture& source, const Band& b, Color tint) {
  SDL_Surface* src = source.surface();
  if (!src) return nullptr;
  // A picture of one colour is kept as a tiny raster; its band needs room of its own, so the copy
  // is made at least kMinBake pixels across, each of its pixels taken from the nearest source one.
  const int w = std::max(src->w, kMinBake), h = std::max(src->h, kMinBake);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const float centre = StepPosition(b.step) - 0.5f * b.k;
  const float rw = b.rect.z - b.rect.x, rh = b.rect.w - b.rect.y;
  const float tints[3] = {tint.r, tint.g, tint.b};
  const float light[3] = {kLight.r, kLight.g, kLight.b};
  for (int y = 0; y < h; ++y) {
    const auto* in = static_cast<const std::uint8_t*>(src->pixels) + (y * src->h / h) * src->pitch;
    auto* out = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    // Texture rows are stored top first; the band's coordinates run from the bottom.
    const float v = 1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    const float bb = (v - b.rect.y) / rh;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* px = in + (x * src->w / w) * 4;
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float a = (u - b.rect.x) / rw;
      const float amount = b.half > 0 ? ShineBand::LightAt(std::fabs(a - b.k * bb - centre) / b.half) : 0.f;
      for (int c = 0; c < 3; ++c) {
        const float base = static_cast<float>(px[c]) / 255.f * tints[c];
        out[x * 4 + c] = Color::ToByte(base + (light[c] - base) * amount);
      }
      out[x * 4 + 3] = px[3];
    }
  }
  return Texture::FromSurface(s);
}

}  // namespace

bool ShineBand::Shown(const Material& m) { return m.GetFloat("_ShowShine", 0.f) >= 0.5f; }

float ShineBand::LightAt(float distance) {
  if (!(distance < 1.f)) return 0.f;
  return CoreLight * (1.f - distance * distance);
}

int ShineBand::cachedCopies() { return static_cast<int>(Cache().size()); }

void ShineBand::Draw(RenderContext& ctx, const PictureDraw& d, const Material& m) {
  Band b;
  const float p = m.GetFloat("_ShinePercentage", -0.5f);
  b.half = std::clamp(m.GetFloat("_ShineWidth", 0.343f), 0.f, 4.f) * 0.5f;
  const float slope = m.GetFloat("_Slope", 1.54f);
  b.k = std::fabs(slope) < 0.01f ? 0.f : std::clamp(1.f / slope, -100.f, 100.f);
  b.rect = m.GetVector("_Rect", {0, 0, 1, 1});
  if (!(b.rect.z - b.rect.x > 1e-6f) || !(b.rect.w - b.rect.y > 1e-6f)) b.rect = {0, 0, 1, 1};
  b.step = std::clamp(Quantize(p + 0.5f, Steps / 2.f), -Steps, 2 * Steps);

  // Nothing to light when the band lies wholly outside the part of the texture drawn: its
  // corners, in the band's coordinates, are all on one side.
  const float centre = StepPosition(b.step) - 0.5f * b.k;
  int before = 0, after = 0;
  for (Vector2 st : d.shape.points()) {
    const float a = (st.x * d.uvScale.x + d.uvOffset.x - b.rect.x) / (b.rect.z - b.rect.x);
    const float bb = (st.y * d.uvScale.y + d.uvOffset.y - b.rect.y) / (b.rect.w - b.rect.y);
    const float x = a - b.k * bb - centre;
    before += x < -b.half;
    after += x > b.half;
  }
  const int corners = static_cast<int>(d.shape.points().size());
  if (!d.texture || !ctx.showsPictures() || b.half <= 0 || before == corners || after == corners) {
    ctx.Draw(d);
    return;
  }

  // One tint over the whole picture is baked into the copy; a gradient tint stays on the vertices.
  const bool flat = d.bottomColor == d.topColor;
  const Color tint = flat ? d.bottomColor : Color::White();
  const std::uint32_t tintKey = flat ? (static_cast<std::uint32_t>(Color::ToByte(tint.r)) << 16 |
                                        static_cast<std::uint32_t>(Color::ToByte(tint.g)) << 8 | Color::ToByte(tint.b))
                                     : 0xFFFFFFu;
  const Key key{d.texture->id(), b.step, Quantize(b.half, 1000), Quantize(b.k, 1000), Quantize(b.rect.x, 1000),
                Quantize(b.rect.y, 1000), Quantize(b.rect.z, 1000), Quantize(b.rect.w, 1000), tintKey};
  static long long clock = 0;
  ++clock;
  auto& cache = Cache();
  TexturePtr lit;
  if (auto it = cache.find(key); it != cache.end() && !it->second.source.expired()) {
    it->second.used = clock;
    lit = it->second.lit;
  } else {
    if (cache.size() >= 512) {
      std::erase_if(cache, [](auto& e) { return e.second.source.expired(); });
      // Still full: the copies unused longest go.
      while (cache.size() >= 512)
        cache.erase(std::min_element(cache.begin(), cache.end(),
                                     [](auto& x, auto& y) { return x.second.used < y.second.used; }));
    }
    lit = Bake(*d.texture, b, tint);
    if (!lit) {
      ctx.Draw(d);
      return;
    }
    cache[key] = {d.texture, lit, clock};
  }
  PictureDraw shining = d;
  shining.texture = std::move(lit);
  if (flat) shining.bottomColor = shining.topColor = Color(1, 1, 1, d.bottomColor.a);
  ctx.Draw(shining);
}

}  // namespace kelvora::platform
