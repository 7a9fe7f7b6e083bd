// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks a drawn frame against the triangles it was made of. A display backend that records every
// call of the frame and hands it on to an off-screen surface; afterwards the frame is drawn
// again by a plain reference rasterizer (every pixel centre sampled from its texture, bilinear,
// blended in order) and the two pictures are compared. Whatever the backend's shortcuts do (blits,
// scaled copies, cutting large triangles, cutting to the screen), the picture must come out as
// the triangles say. Mismatched pixels are put down to the topmost call that covers them.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/SdlOffscreenBackend.h"

namespace kelvora::platform::testing {

class RecordingBackend : public DisplayBackend {
public:
  struct Call {
    TexturePtr texture;
    BlendMode blend;
    std::vector<DisplayVertex> vertices;
    std::vector<int> indices;
  };

  explicit RecordingBackend(std::unique_ptr<SdlOffscreenBackend> inner) : inner_(std::move(inner)) {}
  int width() const override { return inner_->width(); }
  int height() const override { return inner_->height(); }
  void BeginFrame(Color clear) override {
    clear_ = clear;
    calls_.clear();
    inner_->BeginFrame(clear);
  }
  void Draw(const DrawCall& call) override {
    calls_.push_back({call.texture, call.blend, {call.vertices.begin(), call.vertices.end()},
                      {call.indices.begin(), call.indices.end()}});
    inner_->Draw(call);
  }
  void EndFrame() override { inner_->EndFrame(); }

  SdlOffscreenBackend& surface() { return *inner_; }
  const std::vector<Call>& calls() const { return calls_; }
  Color clear() const { return clear_; }

private:
  std::unique_ptr<SdlOffscreenBackend> inner_;
  std::vector<Call> calls_;
  Color clear_;
};

struct DrawMismatch {
  int call = -1;  // the topmost call covering the pixels
  int pixels = 0;
  int covered = 0;  // pixels that call covers
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // where they lie
  int texW = 0, texH = 0;
};

namespace detail {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline void Sample(const SDL_Surface* s, float u, float v, float out[4]) {
  // Texel centres at (i + 0.5) / size; clamped at the edges.
  const float x = u * static_cast<float>(s->w) - 0.5f, y = v * static_cast<float>(s->h) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  for (int k = 0; k < 4; ++k) out[k] = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int xi = std::clamp(x0 + i, 0, s->w - 1), yj = std::clamp(y0 + j, 0, s->h - 1);
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + yj * s->pitch + xi * 4;
      const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const float a = p[3] / 255.f;
      // Premultiplied while filtering, so transparent texels lend no colour.
      out[0] += w * p[0] / 255.f * a;
      out[1] += w * p[1] / 255.f * a;
      out[2] += w * p[2] / 255.f * a;
      out[3] += w * a;
    }
}

}  // namespace detail

/// Compares the last frame drawn through `rec` with the reference drawing of its calls. Returns
/// the calls with mismatched pixels, most first. A pixel matches when one of the reference
/// pixels within one pixel of it is within `tolerance` on every channel.
inline std::vector<DrawMismatch> CheckFrame(const RecordingBackend& rec, float tolerance = 0.2f) {
  const int W = rec.width(), H = rec.height();
  std::vector<detail::Rgb> ref(static_cast<size_t>(W) * H, {rec.clear().r, rec.clear().g, rec.clear().b});
  std::vector<int> top(static_cast<size_t>(W) * H, -1);
  const auto& calls = rec.calls();
  std::vector<int> covered(calls.size(), 0);
  for (size_t ci = 0; ci < calls.size(); ++ci) {
    const auto& c = calls[ci];
    SDL_Surface* s = c.texture ? c.texture->surface() : nullptr;
    const int count = c.indices.empty() ? static_cast<int>(c.vertices.size()) : static_cast<int>(c.indices.size());
    for (int t = 0; t + 2 < count; t += 3) {
      const int i0 = c.indices.empty() ? t : c.indices[t], i1 = c.indices.empty() ? t + 1 : c.indices[t + 1],
                i2 = c.indices.empty() ? t + 2 : c.indices[t + 2];
      const DisplayVertex &a = c.vertices[i0], &b = c.vertices[i1], &d = c.vertices[i2];
      const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
      if (std::fabs(area) < 1e-6f) continue;
      const int bx0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
      const int bx1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
      const int by0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
      const int by1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
      for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          const float w1 = ((px - a.x) * (d.y - a.y) - (py - a.y) * (d.x - a.x)) / area;
          const float w2 = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / area;
          const float w0 = 1 - w1 - w2;
          // Pixels whose centre lies on a shared edge are drawn by one triangle only.
          if (w0 < 0 || w1 < 0 || w2 < 0 || (w1 == 0 && w2 == 0)) continue;
          if ((w0 == 0 && (w1 == 0 || w2 == 0))) continue;
          float tex[4] = {1, 1, 1, 1};
          if (s) detail::Sample(s, w0 * a.u + w1 * b.u + w2 * d.u, w0 * a.v + w1 * b.v + w2 * d.v, tex);
          const Color col(w0 * a.color.r + w1 * b.color.r + w2 * d.color.r,
                          w0 * a.color.g + w1 * b.color.g + w2 * d.color.g,
                          w0 * a.color.b + w1 * b.color.b + w2 * d.color.b,
                          w0 * a.color.a + w1 * b.color.a + w2 * d.color.a);
          const float alpha = tex[3] * col.a;
          // tex is premultiplied by its own alpha: the colour drawn is tex / tex.a * col.
          const float r = tex[0] * col.r * col.a, g = tex[1] * col.g * col.a, bl = tex[2] * col.b * col.a;
          detail::Rgb& o = ref[static_cast<size_t>(y) * W + x];
          if (c.blend == BlendMode::Additive) {
            o = {std::min(1.f, o.r + r), std::min(1.f, o.g + g), std::min(1.f, o.b + bl)};
          } else {
            o = {r + o.r * (1 - alpha), g + o.g * (1 - alpha), bl + o.b * (1 - alpha)};
          }
          if (alpha > 0.3f) {
            top[static_cast<size_t>(y) * W + x] = static_cast<int>(ci);
            ++covered[ci];
          }
        }
    }
  }
  std::vector<DrawMismatch> byCall(calls.size() + 1);
  const SdlOffscreenBackend& shot = const_cast<RecordingBackend&>(rec).surface();
  for (int y = 1; y + 1 < H; ++y)
    for (int x = 1; x + 1 < W; ++x) {
      const Color c = shot.PixelAt(x, y);
      bool matched = false;
      for (int k = 0; k < 9 && !matched; ++k) {
        const detail::Rgb& r = ref[static_cast<size_t>(y + k / 3 - 1) * W + (x + k % 3 - 1)];
        matched = std::fabs(c.r - r.r) <= tolerance && std::fabs(c.g - r.g) <= tolerance &&
                  std::fabs(c.b - r.b) <= tolerance;
      }
      if (matched) continue;
      const int t = top[static_cast<size_t>(y) * W + x];
      DrawMismatch& m = byCall[static_cast<size_t>(t + 1)];
      if (m.pixels == 0) m.x0 = m.x1 = x, m.y0 = m.y1 = y;
      ++m.pixels;
      m.x0 = std::min(m.x0, x), m.x1 = std::max(m.x1, x), m.y0 = std::min(m.y0, y), m.y1 = std::max(m.y1, y);
    }
  std::vector<DrawMismatch> out;
  for (size_t i = 0; i < byCall.size(); ++i)
    if (byCall[i].pixels > 0) {
      DrawMismatch m = byCall[i];
      m.call = static_cast<int>(i) - 1;
      if (m.call >= 0) {
        m.covered = covered[static_cast<size_t>(m.call)];
        if (calls[static_cast<size_t>(m.call)].texture) {
          m.texW = calls[static_cast<size_t>(m.call)].texture->width();
          m.texH = calls[static_cast<size_t>(m.call)].texture->height();
        }
      }
      out.push_back(m);
    }
  std::sort(out.begin(), out.end(), [](const DrawMismatch& a, const DrawMismatch& b) { return a.pixels > b.pixels; });
  return out;
}

}  // namespace kelvora::platform::testing
