// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/PictureLibrary.h"

namespace kelvora::platform {
namespace {

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(r), std::sin(r)};
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vector2{0.5f, 0.5f} + d * t;
}

}  // namespace

void Image::SetPicture(std::string_view name) {
  picture_ = PictureLibrary::Find(name);
  missingPicture_ = !picture_;
}

void Image::SetTexture(TexturePtr texture) {
  picture_ = Picture::FromTexture("texture", std::move(texture));
  missingPicture_ = !picture_;
}

void Image::SetFillAmount(float f) { fill_ = Mathf::Clamp01(f); }

void Image::Populate(UiDrawContext& ctx) {
  if (missingPicture_) return;
  Color c = color();
  c.a *= ctx.alpha;
  if (c.a <= 0 || fill_ <= 0) return;
  if (!picture_ && cornerRadius_ > 0) {
    DrawRounded(ctx, c);
    return;
  }
  ScreenPlacement place = ctx.rect;
  if (preserveAspect_ && picture_ && ctx.rectSize.x > 0 && ctx.rectSize.y > 0) {
    float a = picture_->pixelSize().x / std::max(1.f, picture_->pixelSize().y);
    float ra = ctx.rectSize.x / ctx.rectSize.y;
    if (ra > a) {
      float k = a / ra;
      place.origin = place.origin + place.axisS * ((1 - k) * 0.5f);
      place.axisS = place.axisS * k;
    } else {
      float k = ra / a;
      place.origin = place.origin + place.axisT * ((1 - k) * 0.5f);
      place.axisT = place.axisT * k;
    }
  }
  TexturePtr tex;
  if (picture_ && ctx.render.showsPictures()) {
    tex = picture_->Raster(place.axisT.Length());
    if (!tex) return;
  }
  if (fill_ < 1.f && method_ == FillMethod::Radial360) {
    DrawRadial(ctx, place, tex, c);
    return;
  }
  PictureDraw d;
  d.texture = tex;
  d.place = place;
  d.bottomColor = d.topColor = c;
  if (fill_ < 1.f) {
    bool fromEnd = origin_ == 1;
    if (method_ == FillMethod::Horizontal) {
      if (fromEnd) d.shape.Clip(-1, 0, -(1 - fill_));
      else d.shape.Clip(1, 0, fill_);
    } else {
      if (fromEnd) d.shape.Clip(0, -1, -(1 - fill_));
      else d.shape.Clip(0, 1, fill_);
    }
  }
  ctx.render.DrawWithMaterial(std::move(d), material().get());
}

void Image::DrawRounded(UiDrawContext& ctx, Color c) {
  const Vector2 size = ctx.rectSize;
  if (size.x <= 0 || size.y <= 0) return;
  const float r = std::min(cornerRadius_, 0.5f * std::min(size.x, size.y));
  // Corner arcs in the rectangle's s, t space (0..1 across it); enough steps for a smooth edge
  // at the drawn size.
  const int steps = std::clamp(static_cast<int>(r * ctx.scale / 3.f), 3, 24);
  const Vector2 k{r / size.x, r / size.y};
  const Vector2 centres[4] = {{1 - k.x, 1 - k.y}, {k.x, 1 - k.y}, {k.x, k.y}, {1 - k.x, k.y}};
  std::vector<DisplayVertex> v;
  std::vector<int> idx;
  auto vertex = [&](Vector2 st) {
    Vector2 p = ctx.rect.At(st);
    v.push_back({p.x, p.y, c, st.x, 1.f - st.y});
  };
  vertex({0.5f, 0.5f});
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= steps; ++i) {
      float a = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps)) * 90.f * Mathf::Deg2Rad;
      vertex(centres[corner] + Vector2{std::cos(a) * k.x, std::sin(a) * k.y});
    }
  }
  const int n = static_cast<int>(v.size()) - 1;
  if (c.a < 0.999f) {
    for (int i = 1; i <= n; ++i) {
      idx.push_back(0);
      idx.push_back(i);
      idx.push_back(i % n + 1);
    }
    ctx.render.DrawTriangles(nullptr, BlendMode::Alpha, v, idx, material().get());
    return;
  }
  // An opaque face: each slice is widened by a fraction of a pixel along the edge, so the
  // software rasterizer leaves no hairline between slices for what lies below to show through.
  std::vector<DisplayVertex> w;
  w.reserve(static_cast<std::size_t>(n) * 3);
  constexpr float kOverlapPx = 0.75f;
  for (int i = 1; i <= n; ++i) {
    DisplayVertex a = v[static_cast<std::size_t>(i)], b = v[static_cast<std::size_t>(i % n + 1)];
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) {
      const float ex = dx / len * kOverlapPx, ey = dy / len * kOverlapPx;
      a.x -= ex, a.y -= ey, b.x += ex, b.y += ey;
    }
    w.push_back(v[0]);
    w.push_back(a);
    w.push_back(b);
  }
  // The long slices of a large face are cut into cells by the backend, and the cells of two
  // neighbours need not meet exactly: two upright rectangles cover all but the corners again.
  auto quad = [&](Vector2 lo, Vector2 hi) {
    for (Vector2 st : {lo, Vector2{hi.x, lo.y}, hi, lo, hi, Vector2{lo.x, hi.y}}) {
      Vector2 p = ctx.rect.At(st);
      w.push_back({p.x, p.y, c, st.x, 1.f - st.y});
    }
  };
  quad({k.x, 0}, {1 - k.x, 1});
  quad({0, k.y}, {1, 1 - k.y});
  ctx.render.DrawTriangles(nullptr, BlendMode::Alpha, w, {}, material().get());
}

void Image::DrawRadial(UiDrawContext& ctx, const ScreenPlacement& place, const TexturePtr& tex, Color c) {
  static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
  float start = kStart[std::clamp(origin_, 0, 3)];
  float sweep = fill_ * 360.f * (clockwise_ ? -1.f : 1.f);
  std::vector<float> angles{start};
  // Corners of the square lie at 45 + 90k degrees: stop at each one crossed so every
  // triangle has its far edge on one side of the square.
  float dir = sweep < 0 ? -1.f : 1.f;
  float next = dir > 0 ? std::floor((start - 45.f) / 90.f + 1) * 90.f + 45.f
                       : std::ceil((start - 45.f) / 90.f - 1) * 90.f + 45.f;
  while ((next - start) * dir < std::fabs(sweep)) {
    angles.push_back(next);
    next += 90.f * dir;
  }
  angles.push_back(start + sweep);

  std::vector<DisplayVertex> v;
  std::vector<int> idx;
  auto vertex = [&](Vector2 st) {
    Vector2 p = place.At(st);
    v.push_back({p.x, p.y, c, st.x, 1.f - st.y});
  };
  vertex({0.5f, 0.5f});
  for (float a : angles) vertex(SquareEdge(a));
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  ctx.render.DrawTriangles(tex, BlendMode::Alpha, v, idx);
}

}  // namespace kelvora::platform
