#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayBackend.h"
#include "platform/render/Drawable.h"
#include "platform/render/FadeQuad.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiSystem.h"

namespace kelvora::platform {

RenderSystem::RenderSystem(std::unique_ptr<DisplayBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Install(Engine& engine, std::unique_ptr<DisplayBackend> backend) {
  if (!engine.GetSystem<UiSystem>()) engine.AddSystem(std::make_unique<UiSystem>());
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
  struct ObjectView {
    Ref<Object> object;
    bool before = false, now = false;
  };
  std::vector<ObjectView> views;
  std::unordered_map<const Object*, size_t> viewIndex;
  std::vector<Drawable*> toDraw;
  culled_ = 0;
  for (Drawable* d : Drawable::All()) {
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
    if (seen || d->visible_) {
      Object* o = &d->gameObject();
      auto [it, fresh] = viewIndex.emplace(o, views.size());
      if (fresh) views.push_back({Ref<Object>(o)});
      views[it->second].before |= d->visible_;
      views[it->second].now |= seen;
    }
    d->visible_ = seen;
  }
  std::stable_sort(toDraw.begin(), toDraw.end(), [](const Drawable* a, const Drawable* c) {
    if (a->sortingLayer() != c->sortingLayer()) return a->sortingLayer() < c->sortingLayer();
    return a->sortingOrder() < c->sortingOrder();
  });

  RenderContext ctx(b, main);
  if (main)
    for (Drawable* d : toDraw) d->Draw(ctx);
  drawn_ = main ? static_cast<int>(toDraw.size()) : 0;

  if (Engine::Exists())
    if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->Draw(ctx);
  for (FadeQuad* f : FadeQuad::AllActive()) f->DrawOver(ctx);
  b.EndFrame();

  // Told after drawing, so a listener that switches things on or off affects the next frame.
  for (const ObjectView& v : views) {
    Object* o = v.object.Get();
    if (!o || v.before == v.now) continue;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components()) targets.emplace_back(c.get());
    for (auto& t : targets)
      if (Component* c = t.Get(); c && c->enabled()) {
        if (v.now) ComponentAccess::BecameVisible(*c);
        else ComponentAccess::BecameInvisible(*c);
      }
  }
}

}  // namespace kelvora::platform
