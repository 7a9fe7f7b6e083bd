// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/FadeQuad.h"

#include <algorithm>

#include "platform/render/RenderContext.h"

namespace kelvora::platform {
namespace {
// Lists the live fade quads in creation order and draws one as a single picture covering the whole
// backend, tinted by its colour.
std::vector<FadeQuad*>& Registry() {
  static std::vector<FadeQuad*> all;
  return all;
}
}  // namespace

FadeQuad::FadeQuad() { Registry().push_back(this); }
FadeQuad::~FadeQuad() { std::erase(Registry(), this); }

std::vector<FadeQuad*> FadeQuad::AllActive() {
  std::vector<FadeQuad*> out;
  for (FadeQuad* f : Registry())
    if (f->isActiveAndEnabled()) out.push_back(f);
  return out;
}

void FadeQuad::DrawOver(RenderContext& ctx) const {
  if (color_.a <= 0) return;
  float w = static_cast<float>(ctx.backend().width()), h = static_cast<float>(ctx.backend().height());
  PictureDraw d;
  // Backend y runs down, so the quad starts at the bottom-left corner (0, h) and its upward edge
  // is negative.
  d.place = {{0, h}, {w, 0}, {0, -h}};
  d.bottomColor = d.topColor = color_;
  if (picture_ && ctx.showsPictures()) {
    d.texture = picture_->Raster(h);
    // Without its raster the picture is skipped, rather than covering the screen in plain colour.
    if (!d.texture) return;
  }
  ctx.Draw(d);
}

}  // namespace kelvora::platform
