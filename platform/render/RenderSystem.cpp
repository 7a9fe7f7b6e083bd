// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayBackend.h"
#include "platform/render/Drawable.h"
#include "platform/render/FadeQuad.h"
#include "platform/render/Overlay.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RasterWorkers.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

RenderSystem::RenderSystem(std::unique_ptr<DisplayBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Install(Engine& engine, std::unique_ptr<DisplayBackend> backend) {
  return engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

void RenderSystem::Draw() {
  DisplayBackend& b = *backend_;
  Input::SetScreenSize(static_cast<float>(b.width()), static_cast<float>(b.height()));
  Camera* main = Camera::Main();
  std::vector<Camera*> cameras = Camera::AllActive();
  b.BeginFrame(main ? main->backgroundColor() : Color::Black());

  // Visibility is told per object: it changes when the first of its pictures comes into view
  // or the last one leaves every camera.
  views_.clear();
  toDraw_.clear();
  std::vector<Drawable*>& toDraw = toDraw_;
  culled_ = 0;
  for (Drawable* d : Drawable::All()) {
    if (!d) continue;  // left the list during the walk
    bool seen = false, seenByMain = false;
    if (d->isActiveAndEnabled()) {
      Rect r = d->worldBounds();
      if (r.min.x <= r.max.x && r.min.y <= r.max.y) {
        for (Camera* c : cameras)
          if (c->viewRect().Overlaps(r)) {
            seen = true;
            seenByMain = seenByMain || c == main;
          }
        if (seenByMain) toDraw.push_back(d);
        else ++culled_;
      }
    }
    if (seen || d->visible_) views_.push_back({&d->gameObject(), views_.size(), d->visible_, seen});
    d->visible_ = seen;
  }
  std::stable_sort(toDraw.begin(), toDraw.end(), [](const Drawable* a, const Drawable* c) {
    if (a->sortingLayer() != c->sortingLayer()) return a->sortingLayer() < c->sortingLayer();
    return a->sortingOrder() < c->sortingOrder();
  });

  // Pictures not yet rasterized are started on the workers as the frame is drawn; when some
  // had nothing to stand in for them, the frame waits for all of them at once and is drawn again.
  Picture::NextFrame();
  auto drawAll = [&] {
    RenderContext ctx(b, main);
    if (main)
      for (Drawable* d : toDraw) d->Draw(ctx);
    if (overlay_) overlay_->DrawOverlay(ctx);
    for (FadeQuad* f : FadeQuad::AllActive()) f->DrawOver(ctx);
  };
  Picture::SetDeferMisses(b.showsPictures());
  drawAll();
  Picture::SetDeferMisses(false);
  if (Picture::TakeMisses() > 0) {
    RasterWorkers::WaitAll();
    b.BeginFrame(main ? main->backgroundColor() : Color::Black());
    drawAll();
  }
  drawn_ = main ? static_cast<int>(toDraw.size()) : 0;
  if (++frames_ % 30 == 0) PictureLibrary::TrimRasters();
  b.EndFrame();

  // Told after drawing, so a listener that switches things on or off affects the next frame.
  // Objects are told in the order their first picture is drawn in (as in creation order).
  std::sort(views_.begin(), views_.end(), [](const View& x, const View& y) {
    return x.object != y.object ? x.object < y.object : x.order < y.order;
  });
  struct Change {
    size_t order;
    Ref<Object> object;
    bool now;
  };
  std::vector<Change> changed;
  for (size_t i = 0; i < views_.size();) {
    size_t j = i;
    bool before = false, now = false;
    for (; j < views_.size() && views_[j].object == views_[i].object; ++j) {
      before |= views_[j].before;
      now |= views_[j].now;
    }
    if (before != now) changed.push_back({views_[i].order, Ref<Object>(views_[i].object), now});
    i = j;
  }
  std::sort(changed.begin(), changed.end(), [](const Change& x, const Change& y) { return x.order < y.order; });
  for (const Change& change : changed) {
    const bool now = change.now;
    Object* o = change.object.Get();
    if (!o) continue;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components()) targets.emplace_back(c.get());
    for (auto& t : targets)
      if (Component* c = t.Get(); c && c->enabled()) {
        if (now) ComponentAccess::BecameVisible(*c);
        else ComponentAccess::BecameInvisible(*c);
      }
  }
}

}  // namespace kelvora::platform
