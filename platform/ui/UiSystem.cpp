// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/DisplayBackend.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace kelvora::platform {
namespace {

// Flattens the canvas trees into one list, entries_, ordered back to front, and uses it for both
// drawing and touch. Layout rebuilds the list from the root canvases; Draw walks it forwards and
// HitTest backwards, so the piece painted last is the first to catch a pointer. HandlerObject
// climbs from the piece hit to the object that handles it, and HandlePointers follows each finger
// in presses_ from down to up. Hit tests see the last layout, so Layout has to come first, as it
// does in BeginFrame.
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

template <class Fn>
void Send(Object* o, Fn&& fn) {
  if (!o) return;
  // A hook may destroy or disable components, so the targets are gathered first as Refs and each
  // is checked again just before its call. Components added meanwhile are not called.
  std::vector<Ref<Component>> targets;
  for (auto& c : o->components()) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

UiSystem* Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}

}  // namespace

void UiSystem::BeginFrame() {
  Layout();
  HandlePointers();
}

void UiSystem::Layout() {
  entries_.clear();
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  // Canvases with the same sorting order fall back to creation order, so the one created later
  // lies on top.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->creationIndex() < b->creationIndex();
  });
  Vector2 size = Canvas::Size();
  for (Canvas* c : roots) {
    if (RectTransform* rt = c->gameObject().GetComponent<RectTransform>()) {
      rt->size_ = size;
      rt->pivot_ = {0.5f, 0.5f};
    }
    LayoutTree(c->gameObject(), size, {0.5f, 0.5f}, *c, 1.f, true, true);
  }
}

void UiSystem::LayoutTree(Object& o, Vector2 parentSize, Vector2 parentPivot, Canvas& root,
                          float alpha, bool blocks, bool isRoot) {
  if (!o.activeInHierarchy()) return;
  Vector2 mySize = parentSize, myPivot = parentPivot;
  if (!isRoot) {
    if (Canvas* c = o.GetComponent<Canvas>(); c && !c->enabled()) return;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
      Vector3 lp = o.transform().localPosition();
      // Someone moved the transform itself: the anchored position follows.
      if (rt->hasWritten_ && (lp.x != rt->written_.x || lp.y != rt->written_.y))
        rt->anchoredPosition_ += lp.xy() - rt->written_;
      // Example: a 1000 x 600 parent with a centred pivot has its lower corner at (-500, -300).
      // Both anchors at (0.5, 0) put aMin and aMax at (0, -300), so sizeDelta alone is the size,
      // and an anchored position of (0, 50) puts the pivot at (0, -250). Anchors from 0 to 1 would
      // add the parent's full size instead.
      Vector2 pMin{-parentSize.x * parentPivot.x, -parentSize.y * parentPivot.y};
      Vector2 aMin = pMin + Mul(parentSize, rt->anchorMin_);
      Vector2 aMax = pMin + Mul(parentSize, rt->anchorMax_);
      rt->size_ = (aMax - aMin) + rt->sizeDelta_;
      Vector2 at = aMin + Mul(aMax - aMin, rt->pivot_) + rt->anchoredPosition_;
      if (at.x != lp.x || at.y != lp.y) o.transform().SetLocalPosition({at.x, at.y, lp.z});
      // Remembered so that the next layout can tell an outside move from its own write. An outside
      // move is thereby added to the anchored position once, not again at each layout.
      rt->written_ = at;
      rt->hasWritten_ = true;
      mySize = rt->size_;
      myPivot = rt->pivot_;
    } else {
      // An object without a RectTransform offers its children an empty rectangle, so whatever
      // their anchors, they are placed from its origin.
      mySize = {0, 0};
      myPivot = {0.5f, 0.5f};
    }
  }
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25. A group that ignores its parents
    // starts afresh from its own values, and its children inherit those.
    alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
    blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
  }
  // An object's own graphics are listed before its children are visited, which is what puts
  // children in front of their parent and later siblings in front of earlier ones.
  for (Graphic* gr : o.GetComponents<Graphic>())
    if (gr->isActiveAndEnabled() && gr->rectTransform())
      entries_.push_back({Ref<Component>(gr), Ref<Component>(&root), alpha, blocks});
  std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children)
    LayoutTree(child->gameObject(), mySize, myPivot, root, alpha, blocks, false);
}

RenderSystem& UiSystem::InstallDisplay(Engine& engine, std::unique_ptr<DisplayBackend> backend) {
  UiSystem* ui = engine.GetSystem<UiSystem>();
  if (!ui) ui = &engine.AddSystem(std::make_unique<UiSystem>());
  RenderSystem& render = RenderSystem::Install(engine, std::move(backend));
  render.SetOverlay(ui);
  return render;
}

void UiSystem::Draw(RenderContext& ctx) {
  // Laid out again because objects may have moved or changed since BeginFrame.
  Layout();
  float scale = Canvas::ScaleFactor();
  float h = static_cast<float>(ctx.backend().height());
  // Flips y, since the interface counts upwards from the bottom: at a height of 1080, y 1000
  // becomes 80.
  auto px = [h](Vector2 screen) { return Vector2{screen.x, h - screen.y}; };
  for (const Entry& e : entries_) {
    auto* g = static_cast<Graphic*>(e.graphic.Get());
    if (!g) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    Rect r = rt->rect();
    Vector2 o = px(rt->LocalToScreen(r.min));
    Vector2 s = px(rt->LocalToScreen({r.max.x, r.min.y}));
    Vector2 t = px(rt->LocalToScreen({r.min.x, r.max.y}));
    // One corner and the two edges leaving it describe the piece, so a rotated rectangle keeps its
    // shape.
    UiDrawContext c{ctx, {o, s - o, t - o}, rt->size(), scale, e.alpha};
    g->Populate(c);
  }
}

Object* UiSystem::HitTest(Vector2 p) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    auto* g = static_cast<Graphic*>(it->graphic.Get());
    // Activity is tested again here because a piece may have been switched off since the layout
    // that listed it.
    if (!g || !it->blocks || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    RectTransform* rt = g->rectTransform();
    if (rt && rt->ContainsScreenPoint(p)) return &g->gameObject();
  }
  return nullptr;
}

std::vector<std::pair<Object*, Rect>> UiSystem::HandlerAreas() const {
  std::vector<std::pair<Object*, Rect>> out;
  for (const Entry& e : entries_) {
    auto* g = static_cast<Graphic*>(e.graphic.Get());
    if (!g || !e.blocks || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    RectTransform* rt = g->rectTransform();
    Object* target = rt ? HandlerObject(&g->gameObject()) : nullptr;
    if (!target) continue;
    bool listens = false;
    for (auto& c : target->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->ListensToPointers())
        listens = true;
    // The nearest active handler decides: if it does not listen, the piece is left out rather than
    // passed to a handler further up.
    if (!listens) continue;
    Rect r = rt->screenRect();
    auto same = std::find_if(out.begin(), out.end(), [&](const auto& a) { return a.first == target; });
    if (same == out.end()) {
      out.emplace_back(target, r);
    } else {
      // Several pieces can lead to one object; its rectangle grows around them all, while its
      // place in the list stays that of the rearmost.
      same->second = same->second.Encapsulate(r.min).Encapsulate(r.max);
    }
  }
  return out;
}

Object* UiSystem::HandlerObject(Object* hit) const {
  for (Object* o = hit; o;) {
    for (auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    // The climb ends at the root canvas, after its own components have had their chance.
    if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->isRootCanvas()) return nullptr;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

void UiSystem::SetSelected(Object* o) {
  if (selected_.Get() == o) return;
  Object* old = selected_.Get();
  // Changed before the old object is told, so OnDeselect already sees the new selection.
  selected_ = o;
  Send(old, [](PointerHandler& h) { h.OnDeselect(); });
}

void UiSystem::ForgetSelected(Object* o) {
  if (selected_.Get() == o) selected_.Reset();
}

void UiSystem::HandlePointers() {
  pointerOverUi_ = false;
  std::span<const Touch> touches = Input::Touches();
  std::erase_if(presses_, [&](const Press& p) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
  });
  // Scales with screen height but not below half: 20 pixels at 2160, 5 at 540 and also 5 at 360.
  float threshold = DragThreshold * std::max(0.5f, Input::ScreenHeight() / 1080.f);
  std::vector<Touch> list(touches.begin(), touches.end());  // handlers may feed input
  for (const Touch& t : list) {
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.fingerId; });
    PointerEvent ev;
    ev.pointerId = t.fingerId;
    ev.position = t.position;
    Object* hit = HitTest(t.position);
    if (hit) pointerOverUi_ = true;
    if (t.phase == TouchPhase::Began) {
      if (press != presses_.end()) presses_.erase(press);
      Object* target = HandlerObject(hit);
      if (selected_.Get() != target) {
        SetSelected(target);
        Send(target, [](PointerHandler& h) { h.OnSelect(); });
      }
      // Stored even without a target, so a finger that went down off the interface reaches no
      // handler by sliding onto it.
      presses_.push_back({t.fingerId, Ref<Object>(target), t.position, t.position, false});
      ev.pressPosition = t.position;
      Send(target, [&](PointerHandler& h) { h.OnPointerDown(ev); });
      continue;
    }
    if (press == presses_.end()) continue;
    // Works on a copy because hooks may change presses_; the entry is looked up again before the
    // copy is written back.
    Press p = *press;
    ev.pressPosition = p.pressPosition;
    ev.delta = t.position - p.lastPosition;
    Object* target = p.target.Get();
    if (target) pointerOverUi_ = true;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      // Measured from where the finger went down, so a slow drag still adds up to the threshold.
      if (target && !p.dragging && Vector2::Distance(t.position, p.pressPosition) >= threshold) {
        p.dragging = true;
        ev.dragging = true;
        Send(target, [&](PointerHandler& h) { h.OnBeginDrag(ev); });
      }
      if (target && p.dragging && t.phase == TouchPhase::Moved) {
        ev.dragging = true;
        Send(target, [&](PointerHandler& h) { h.OnDrag(ev); });
      }
      p.lastPosition = t.position;
      auto again = std::find_if(presses_.begin(), presses_.end(), [&](const Press& q) { return q.finger == t.fingerId; });
      if (again != presses_.end()) *again = p;
      continue;
    }
    // Ended or cancelled.
    std::erase_if(presses_, [&](const Press& q) { return q.finger == t.fingerId; });
    if (!target) continue;
    ev.dragging = p.dragging;
    Send(target, [&](PointerHandler& h) { h.OnPointerUp(ev); });
    // A click needs the finger to lift over the same handler object; a cancelled touch gives none.
    // A drag that ends there still clicks, with ev.dragging set, and OnEndDrag comes last.
    if (t.phase == TouchPhase::Ended && HandlerObject(HitTest(t.position)) == target)
      Send(target, [&](PointerHandler& h) { h.OnPointerClick(ev); });
    if (p.dragging) Send(target, [&](PointerHandler& h) { h.OnEndDrag(ev); });
  }
}

bool UiSystem::PointerOverUi() {
  UiSystem* ui = Current();
  return ui && ui->pointerOverUi_;
}

bool UiSystem::IsOverUi(Vector2 p) {
  UiSystem* ui = Current();
  return ui && ui->HitTest(p) != nullptr;
}

}  // namespace kelvora::platform
