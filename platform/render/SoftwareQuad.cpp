// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SoftwareQuad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvora::platform {
namespace {

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// ARGB8888, or the same bytes with the top one unused (a window's surface).
bool FourBytesRgb(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888;
}

// A colour channel (0..1) as the multiplier the spans use, in 256ths, from its byte value.
float In256ths(float c) { return std::round(std::clamp(c, 0.f, 1.f) * 255.f) * 256.f / 255.f; }

// One row of a quad: where it starts in the picture and how that and the colour step per pixel.
struct Span {
  std::int32_t tx, ty, stepX, stepY, lastX, lastY;  // texel coordinates, 16.16
  std::int32_t colour[4], colourStep[4];            // r g b a multipliers in 256ths, 16.16
  const std::uint8_t* texels;
  int pitch;
};

// Each pixel takes the texel under its centre, multiplied by the colour, blended into `out`.
template <bool Gradient>
void DrawSpan(Span s, std::uint32_t* out, int count, BlendMode blend) {
  std::uint32_t mr = static_cast<std::uint32_t>(s.colour[0]) >> 16, mg = static_cast<std::uint32_t>(s.colour[1]) >> 16;
  std::uint32_t mb = static_cast<std::uint32_t>(s.colour[2]) >> 16, ma = static_cast<std::uint32_t>(s.colour[3]) >> 16;
  for (int i = 0; i < count; ++i, ++out, s.tx += s.stepX, s.ty += s.stepY) {
    if constexpr (Gradient) {
      if (i > 0)
        for (int ch = 0; ch < 4; ++ch) s.colour[ch] = std::clamp(s.colour[ch] + s.colourStep[ch], 0, 256 << 16);
      mr = static_cast<std::uint32_t>(s.colour[0]) >> 16, mg = static_cast<std::uint32_t>(s.colour[1]) >> 16;
      mb = static_cast<std::uint32_t>(s.colour[2]) >> 16, ma = static_cast<std::uint32_t>(s.colour[3]) >> 16;
    }
    // The texel the pixel's centre falls in (clamped at the picture's edges).
    const int xi = std::clamp(s.tx, 0, s.lastX) >> 16, yi = std::clamp(s.ty, 0, s.lastY) >> 16;
    const std::uint8_t* t = s.texels + yi * s.pitch + xi * 4;
    const std::uint32_t sa = (t[3] * ma + 128) >> 8;
    if (sa == 0) continue;
    const std::uint32_t sr = (t[0] * mr + 128) >> 8, sg = (t[1] * mg + 128) >> 8, sb = (t[2] * mb + 128) >> 8;
    if (sa == 255 && blend == BlendMode::Alpha) {
      *out = 0xFF000000u | sr << 16 | sg << 8 | sb;
      continue;
    }
    const std::uint32_t d = *out;
    std::uint32_t da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    if (blend == BlendMode::Additive) {
      dr = std::min(255u, dr + (sr * sa + 127) / 255);
      dg = std::min(255u, dg + (sg * sa + 127) / 255);
      db = std::min(255u, db + (sb * sa + 127) / 255);
    } else {
      const std::uint32_t keep = 255 - sa;
      dr = (sr * sa + dr * keep + 127) / 255, dg = (sg * sa + dg * keep + 127) / 255;
      db = (sb * sa + db * keep + 127) / 255, da = sa + (da * keep + 127) / 255;
    }
    *out = da << 24 | dr << 16 | dg << 8 | db;
  }
}

// x / 255, rounded down, for x up to 65535 (branch-free, so rows of it vectorize).
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + ((x + 1) >> 8)) >> 8; }

// Source-over blending of ARGB pixels (straight alpha) onto `out`, pixel for pixel as DrawSpan
// blends: a clear pixel leaves the screen as it was, an opaque one replaces it.
inline void BlendPixels(const std::uint32_t* src, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i], d = out[i];
    const std::uint32_t sa = s >> 24, keep = 255 - sa;
    // Red and blue side by side in one word, each in 16 bits (neither reaches 65,536), and
    // Div255 done on both at once; green and alpha likewise.
    const std::uint32_t rb = (s & 0xFF00FFu) * sa + (d & 0xFF00FFu) * keep + 0x7F007Fu;
    const std::uint32_t ga = ((s >> 8) & 0xFFu) * sa + ((d >> 8) & 0xFFu) * keep + 127 + (((d >> 24) * keep + 127) << 16);
    const std::uint32_t rbq = ((rb + 0x10001u + (((rb + 0x10001u) >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    const std::uint32_t gaq = ((ga + 0x10001u + (((ga + 0x10001u) >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    out[i] = ((sa + (gaq >> 16)) << 24) | rbq | (gaq & 0xFFu) << 8;
  }
}

// A row blended eight pixels at a time: eight opaque ones are copied, eight clear ones skipped.
void BlendRow(const std::uint32_t* src, std::uint32_t* out, int n) {
  constexpr int kGroup = 8;
  int i = 0;
  for (; i + kGroup <= n; i += kGroup) {
    std::uint32_t all = 0xFFFFFFFFu, any = 0;
    for (int k = 0; k < kGroup; ++k) all &= src[i + k], any |= src[i + k];
    if ((all >> 24) == 0xFF) std::memcpy(out + i, src + i, kGroup * 4);
    else if ((any >> 24) != 0) BlendPixels(src + i, out + i, kGroup);
  }
  BlendPixels(src + i, out + i, n - i);
}

// Additive blending of a row, likewise.
void AddRow(const std::uint32_t* src, std::uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i], d = out[i];
    const std::uint32_t sa = s >> 24;
    const std::uint32_t r = std::min(255u, ((d >> 16) & 0xFF) + Div255(((s >> 16) & 0xFF) * sa + 127));
    const std::uint32_t g = std::min(255u, ((d >> 8) & 0xFF) + Div255(((s >> 8) & 0xFF) * sa + 127));
    const std::uint32_t b = std::min(255u, (d & 0xFF) + Div255((s & 0xFF) * sa + 127));
    out[i] = (d & 0xFF000000u) | r << 16 | g << 8 | b;
  }
}

// A texel (RGBA bytes) multiplied by the colour `m` (in 256ths; `white` when it is all 256), as
// ARGB.
inline std::uint32_t Tinted(const std::uint8_t* t, const std::uint32_t (&m)[4], bool white) {
  if (white) {
    std::uint32_t v;
    std::memcpy(&v, t, 4);
    if constexpr (SDL_BYTEORDER == SDL_BIG_ENDIAN) v = SDL_Swap32(v);
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
  const std::uint32_t sr = (t[0] * m[0] + 128) >> 8, sg = (t[1] * m[1] + 128) >> 8;
  const std::uint32_t sb = (t[2] * m[2] + 128) >> 8, sa = (t[3] * m[3] + 128) >> 8;
  return sa << 24 | sr << 16 | sg << 8 | sb;
}

// A span of one colour, a row at a time: its texels fetched and coloured first, then blended as
// a row (the same pixels DrawSpan draws for one colour).
void DrawUniformSpan(const Span& s, std::uint32_t* out, int count, BlendMode blend) {
  static thread_local std::vector<std::uint32_t> row;
  row.resize(static_cast<std::size_t>(count));
  std::uint32_t* tint = row.data();
  const std::uint32_t m[4] = {static_cast<std::uint32_t>(s.colour[0]) >> 16, static_cast<std::uint32_t>(s.colour[1]) >> 16,
                              static_cast<std::uint32_t>(s.colour[2]) >> 16, static_cast<std::uint32_t>(s.colour[3]) >> 16};
  const bool white = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
  std::int32_t tx = s.tx, ty = s.ty;
  std::uint32_t any = 0;
  for (int i = 0; i < count; ++i, tx += s.stepX, ty += s.stepY) {
    const int xi = std::clamp(tx, 0, s.lastX) >> 16, yi = std::clamp(ty, 0, s.lastY) >> 16;
    tint[i] = Tinted(s.texels + yi * s.pitch + xi * 4, m, white);
    any |= tint[i];
  }
  if ((any >> 24) == 0) return;
  if (blend == BlendMode::Alpha) BlendRow(tint, out, count);
  else AddRow(tint, out, count);
}

}  // namespace

bool DrawSoftwareQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* picture,
                      const DisplayVertex (&corner)[4], BlendMode blend, SDL_Rect& drawn, const SDL_Rect* part) {
  drawn = {0, 0, 0, 0};
  if (!target || !picture || !FourBytesRgb(target) ||
      picture->format->format != SDL_PIXELFORMAT_RGBA32 || picture->w <= 0 || picture->h <= 0)
    return false;
  const DisplayVertex &p0 = corner[0], &p1 = corner[1], &p2 = corner[2], &p3 = corner[3];
  // A parallelogram, on screen and in the picture alike: the diagonals halve each other.
  if (!Near(p0.x + p2.x, p1.x + p3.x, 0.05f) || !Near(p0.y + p2.y, p1.y + p3.y, 0.05f) ||
      !Near(p0.u + p2.u, p1.u + p3.u, 1e-4f) || !Near(p0.v + p2.v, p1.v + p3.v, 1e-4f))
    return false;
  // The colour that multiplies the picture, per corner and channel in 256ths; across the quad it
  // must change evenly (the same colour everywhere, or a gradient such as a text's top to bottom).
  float m[4][4];
  for (int i = 0; i < 4; ++i) {
    const Color& c = corner[i].color;
    const float k[4] = {c.r, c.g, c.b, c.a};
    for (int ch = 0; ch < 4; ++ch) m[i][ch] = In256ths(k[ch]);
  }
  bool even = true;
  for (int ch = 0; ch < 4; ++ch) even = even && Near(m[0][ch] + m[2][ch], m[1][ch] + m[3][ch], 1.5f);
  if (!even) return false;

  // Screen to picture: a point p0 + s*e1 + t*e2 shows the texel at uv0 + s*(uv1 - uv0) + t*(uv3 - uv0).
  const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p3.x - p0.x, e2y = p3.y - p0.y;
  const float det = e1x * e2y - e1y * e2x;
  if (std::fabs(det) < 1e-3f) return true;  // no area: nothing to draw
  if (std::max({m[0][3], m[1][3], m[2][3], m[3][3]}) < 0.5f) return true;  // clear everywhere
  const float tw = static_cast<float>(picture->w), th = static_cast<float>(picture->h);
  const float du1 = (p1.u - p0.u) * tw, du2 = (p3.u - p0.u) * tw;
  const float dv1 = (p1.v - p0.v) * th, dv2 = (p3.v - p0.v) * th;
  const float dsdx = e2y / det, dsdy = -e2x / det, dtdx = -e1y / det, dtdy = e1x / det;
  // Texel coordinates (texel 0 spans 0..1) as linear functions of the screen position.
  const float xdx = du1 * dsdx + du2 * dtdx, xdy = du1 * dsdy + du2 * dtdy;
  const float ydx = dv1 * dsdx + dv2 * dtdx, ydy = dv1 * dsdy + dv2 * dtdy;
  const float x00 = p0.u * tw - xdx * p0.x - xdy * p0.y;
  const float y00 = p0.v * th - ydx * p0.x - ydy * p0.y;

  SDL_Rect box{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&box, &clip, &box)) return true;
  SDL_Rect only = box;
  if (part && !SDL_IntersectRect(&box, part, &only)) return true;
  float minY = p0.y, maxY = p0.y;
  for (const DisplayVertex& c : corner) minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  // Rows whose centre lies inside, columns likewise: quads that share an edge share no pixel.
  const int rowFirst = std::max(only.y, static_cast<int>(std::ceil(minY - 0.5f)));
  const int rowEnd = std::min(only.y + only.h, static_cast<int>(std::ceil(maxY - 0.5f)));
  const int pw = picture->w, ph = picture->h;
  const auto* texels = static_cast<const std::uint8_t*>(picture->pixels);
  const int pitch = picture->pitch;
  int left = only.x + only.w, right = only.x, top = rowEnd, bottom = rowFirst;
  // Texel coordinates step in 16.16 fixed point; points just outside the picture (its edge
  // pixels' centres) are clamped to the edge texels.
  constexpr float kOne = 65536.f;
  const auto fixed = [&](float f) { return static_cast<std::int32_t>(std::lround(f * kOne)); };
  const std::int32_t stepX = fixed(xdx), stepY = fixed(ydx);
  // The colour's channels as linear functions of the screen position too, in 16.16 256ths.
  float cdx[4], cdy[4], c00[4];
  bool uniform = true;
  for (int ch = 0; ch < 4; ++ch) {
    const float d1 = m[1][ch] - m[0][ch], d2 = m[3][ch] - m[0][ch];
    cdx[ch] = d1 * dsdx + d2 * dtdx;
    cdy[ch] = d1 * dsdy + d2 * dtdy;
    c00[ch] = m[0][ch] - cdx[ch] * p0.x - cdy[ch] * p0.y;
    uniform = uniform && std::fabs(d1) < 0.5f && std::fabs(d2) < 0.5f;
  }
  std::int32_t colourStep[4];
  for (int ch = 0; ch < 4; ++ch) colourStep[ch] = uniform ? 0 : fixed(cdx[ch]);
  const std::int32_t lastX = (pw << 16) - 1, lastY = (ph << 16) - 1;

  for (int row = rowFirst; row < rowEnd; ++row) {
    const float yc = static_cast<float>(row) + 0.5f;
    float xa = 1e30f, xb = -1e30f;
    for (int i = 0; i < 4; ++i) {
      const DisplayVertex& a = corner[i];
      const DisplayVertex& b = corner[(i + 1) % 4];
      if ((yc < a.y) == (yc < b.y)) continue;  // the edge does not cross this row's centre
      const float x = a.x + (b.x - a.x) * (yc - a.y) / (b.y - a.y);
      xa = std::min(xa, x);
      xb = std::max(xb, x);
    }
    if (xa >= xb) continue;
    // The span starts where it would inside `clip`; a part drawn alone steps on from there, so
    // its pixels take the same texels as when the whole is drawn.
    const int colFrom = std::max(box.x, static_cast<int>(std::ceil(xa - 0.5f)));
    const int colFirst = std::max(only.x, colFrom);
    const int colEnd = std::min(only.x + only.w, static_cast<int>(std::ceil(xb - 0.5f)));
    if (colFirst >= colEnd) continue;
    const int skip = colFirst - colFrom;
    left = std::min(left, colFirst), right = std::max(right, colEnd);
    top = std::min(top, row), bottom = std::max(bottom, row + 1);
    const float xc = static_cast<float>(colFrom) + 0.5f;
    Span span;
    span.tx = fixed(x00 + xdx * xc + xdy * yc) + skip * stepX;
    span.ty = fixed(y00 + ydx * xc + ydy * yc) + skip * stepY;
    span.stepX = stepX, span.stepY = stepY, span.lastX = lastX, span.lastY = lastY;
    for (int ch = 0; ch < 4; ++ch) {
      // Uniform colours are taken from the first corner exactly; gradients start at this pixel.
      span.colour[ch] = uniform ? static_cast<std::int32_t>(std::lround(m[0][ch])) << 16
                                : fixed(std::clamp(c00[ch] + cdx[ch] * xc + cdy[ch] * yc, 0.f, 256.f));
      // Stepped as the span would: the steps keep to one direction, so clamping once is the same.
      if (!uniform && skip > 0)
        span.colour[ch] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            span.colour[ch] + static_cast<std::int64_t>(skip) * colourStep[ch], 0, 256 << 16));
      span.colourStep[ch] = colourStep[ch];
    }
    span.texels = texels, span.pitch = pitch;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + row * target->pitch) + colFirst;
    const int count = colEnd - colFirst;
    if (uniform) DrawUniformSpan(span, out, count, blend);
    else DrawSpan<true>(span, out, count, blend);
  }
  if (left < right && top < bottom) drawn = {left, top, right - left, bottom - top};
  return true;
}

bool SoftwareStretchFits(const SDL_Surface* target, const SDL_Surface* picture, const SDL_Rect& src) {
  if (!target || !picture || !FourBytesRgb(target) || picture->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  return src.w > 0 && src.h > 0 && src.x >= 0 && src.y >= 0 && src.x + src.w <= picture->w &&
         src.y + src.h <= picture->h;
}

bool DrawSoftwareStretch(SDL_Surface* target, const SDL_Surface* picture, const SDL_Rect& src, bool mirrorX,
                         bool mirrorY, const SDL_Rect& dst, Color colour, BlendMode blend, const SDL_Rect* part) {
  if (!SoftwareStretchFits(target, picture, src)) return false;
  const int pw = picture->w, ph = picture->h;
  if (dst.w <= 0 || dst.h <= 0) return true;
  SDL_Rect shown{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&shown, &dst, &shown)) return true;
  if (part && !SDL_IntersectRect(&shown, part, &shown)) return true;
  // Texel steps in 16.16 from the first pixel's centre, as SDL's nearest stretch takes them.
  const std::int32_t incX = static_cast<std::int32_t>((static_cast<std::int64_t>(src.w) << 16) / dst.w);
  const std::int32_t incY = static_cast<std::int32_t>((static_cast<std::int64_t>(src.h) << 16) / dst.h);
  // Column or row k of the part is texel first + ((k * inc + inc / 2) >> 16); turned round, the
  // same count from the part's last texel back.
  auto start = [](int first, int size, bool mirror, std::int32_t inc, int skipped) {
    const std::int64_t pos = static_cast<std::int64_t>(skipped) * inc + inc / 2;
    if (!mirror) return static_cast<std::int64_t>((static_cast<std::int64_t>(first) << 16) + pos);
    return static_cast<std::int64_t>((static_cast<std::int64_t>(first + size - 1) << 16) + 0xFFFF - pos);
  };
  const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
  std::uint32_t m[4];
  for (int ch = 0; ch < 4; ++ch) m[ch] = static_cast<std::uint32_t>(std::lround(In256ths(channels[ch])));
  if (m[3] == 0) return true;
  const bool white = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
  const std::int64_t lastX = (static_cast<std::int64_t>(pw) << 16) - 1, lastY = (static_cast<std::int64_t>(ph) << 16) - 1;

  // Which texel column each pixel column takes, worked out once for every row.
  static thread_local std::vector<std::uint32_t> columns, row;
  columns.resize(static_cast<std::size_t>(shown.w));
  row.resize(static_cast<std::size_t>(shown.w));
  const std::int64_t colStart = start(src.x, src.w, mirrorX, incX, shown.x - dst.x);
  const std::int64_t stepX = mirrorX ? -incX : incX;
  for (int i = 0; i < shown.w; ++i)
    columns[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(std::clamp(colStart + i * stepX, std::int64_t{0}, lastX) >> 16);

  const auto* texels = static_cast<const std::uint8_t*>(picture->pixels);
  const std::int64_t rowStart = start(src.y, src.h, mirrorY, incY, shown.y - dst.y);
  int lastRow = -1;
  bool allClear = false, allOpaque = false;
  std::uint32_t* const tint = row.data();
  const int n = shown.w;
  for (int r = 0; r < shown.h; ++r) {
    const std::int64_t ty = rowStart + (mirrorY ? -1 : 1) * static_cast<std::int64_t>(r) * incY;
    const int yi = static_cast<int>(std::clamp(ty, std::int64_t{0}, lastY) >> 16);
    if (yi != lastRow) {
      // The row's texels, multiplied by the colour, as ARGB: made once for the rows that show it.
      lastRow = yi;
      const std::uint8_t* line = texels + yi * picture->pitch;
      std::uint32_t orAlpha = 0, andAlpha = 255;
      const std::uint32_t* cols = columns.data();
      std::uint32_t orAll = 0, andAll = 0xFFFFFFFFu;
      for (int i = 0; i < n; ++i) {
        tint[i] = Tinted(line + cols[i] * 4, m, white);
        orAll |= tint[i], andAll &= tint[i];
      }
      orAlpha = orAll >> 24, andAlpha = andAll >> 24;
      allClear = orAlpha == 0;
      allOpaque = andAlpha == 255;
    }
    if (allClear) continue;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 (shown.y + r) * target->pitch) + shown.x;
    if (allOpaque && blend == BlendMode::Alpha) {
      std::memcpy(out, tint, static_cast<std::size_t>(n) * 4);
    } else if (blend == BlendMode::Alpha) {
      BlendRow(tint, out, n);
    } else {
      AddRow(tint, out, n);
    }
  }
  return true;
}

}  // namespace kelvora::platform
