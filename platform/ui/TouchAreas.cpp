// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TouchAreas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace kelvora::platform {
namespace {

// Input's rectangle (origin bottom-left) cut to the screen, as a top-left area; false when
// nothing of it is on screen.
bool ToArea(const std::string& name, Rect r, TouchArea& out) {
  const float w = Input::ScreenWidth(), h = Input::ScreenHeight();
  const float x0 = std::max(0.f, r.min.x), x1 = std::min(w, r.max.x);
  const float y0 = std::max(0.f, r.min.y), y1 = std::min(h, r.max.y);
  // A rectangle that merely touches the screen's edge has no extent left and is dropped.
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
  // The top edge becomes y: on a screen 1000 high, a rectangle from y 100 to 300 gives y 700 and
  // height 200.
  out = {name, x0, h - y1, x1 - x0, y1 - y0};
  return true;
}

// A component that is disabled does not make its object a touch area.
bool ReactsToTouch(const Object& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->ReactsToTouch()) return true;
  return false;
}

// A target is listed only where a finger can reach it: some point of its rectangle (a grid of
// them, the centre among them) must hit it and nothing in front of it, so a button under a
// panel's veil or under the interface is left out.
constexpr int kSamples = 9;

template <typename Hits>
bool ReachableSomewhere(Rect r, Hits hits) {
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const float fx = (static_cast<float>(i) + 0.5f) / kSamples, fy = (static_cast<float>(j) + 0.5f) / kSamples;
      if (hits(Vector2{r.min.x + (r.max.x - r.min.x) * fx, r.min.y + (r.max.y - r.min.y) * fy})) return true;
    }
  return false;
}

void AddWorld(const Scene& scene, const Camera& cam, const UiSystem* ui, std::vector<TouchArea>& out) {
  for (auto& o : scene.objects()) {
    if (!o->activeInHierarchy() || !ReactsToTouch(*o)) continue;
    bool any = false;
    int layers = 0;
    Rect r{};
    for (Collider* c : o->GetComponents<Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      Bounds b = c->bounds();
      Vector2 a = cam.WorldToScreen({b.min.x, b.min.y, 0}), z = cam.WorldToScreen({b.max.x, b.max.y, 0});
      Rect s{{std::min(a.x, z.x), std::min(a.y, z.y)}, {std::max(a.x, z.x), std::max(a.y, z.y)}};
      r = any ? r.Encapsulate(s.min).Encapsulate(s.max) : s;
      any = true;
    }
    if (!any) continue;
    // The engine hands a touch to the front-most collider of any layer; a component that reads
    // touches for a marked object casts its own ray, which only that object's layer can stop.
    if (o->GetComponent<TouchTarget>()) layers = 1 << o->layer();
    const Object* self = o.get();
    const bool reachable = ReachableSomewhere(r, [&](Vector2 p) {
      if (ui && ui->HitTest(p)) return false;
      const Vector3 w = cam.ScreenToWorld(p);
      RaycastHit hit = layers ? Physics2D::GetRayIntersection({w.x, w.y}, layers) : Physics2D::GetRayIntersection({w.x, w.y});
      return hit.collider && &hit.collider->gameObject() == self;
    });
    TouchArea area;
    if (reachable && ToArea(o->name(), r, area)) out.push_back(std::move(area));
  }
}

}  // namespace

std::vector<TouchArea> CollectTouchAreas() {
  std::vector<TouchArea> out;
  if (!Engine::Exists()) return out;
  Engine& engine = Engine::Current();
  UiSystem* ui = engine.GetSystem<UiSystem>();
  if (ui) {
    ui->Layout();
    for (const auto& handler : ui->HandlerAreas()) {
      Object* object = handler.first;  // a plain name: a lambda may not capture a binding in clang 14
      const Rect& rect = handler.second;
      TouchArea area;
      if (ReachableSomewhere(rect, [&](Vector2 p) { return ui->HandlerAt(p) == object; }) &&
          ToArea(object->name(), rect, area))
        out.push_back(std::move(area));
    }
  }
  if (Camera* cam = Camera::Main()) {
    AddWorld(engine.activeScene(), *cam, ui, out);
    AddWorld(engine.survivors(), *cam, ui, out);
  }
  return out;
}

std::string TouchAreasJson(const std::vector<TouchArea>& areas) {
  nlohmann::json list = nlohmann::json::array();
  // Rounds to a tenth of a pixel, 12.34 to 12.3, in double so that the float's stray digits do not
  // reach the output.
  auto px = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
  for (const TouchArea& a : areas)
    list.push_back({{"name", a.name}, {"x", px(a.x)}, {"y", px(a.y)}, {"w", px(a.w)}, {"h", px(a.h)}});
  return list.dump();
}

bool WriteTouchAreas(const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f << TouchAreasJson(CollectTouchAreas()) << '\n';
  if (!f) {
    Log::Error("TouchAreas: cannot write " + path);
    return false;
  }
  return true;
}

bool TouchAreasTooClose(const TouchArea& a, const TouchArea& b, float gap) {
  // Each axis gives the empty distance between the two, or 0 where their spans overlap. Spans
  // 0..10 and 13..20 are 3 apart; with 4 on the other axis the distance is 5, too close for a gap
  // of 6 but not for 5.
  const float dx = std::max({0.f, b.x - (a.x + a.w), a.x - (b.x + b.w)});
  const float dy = std::max({0.f, b.y - (a.y + a.h), a.y - (b.y + b.h)});
  // Overlapping or touching areas count even with a gap of 0, which the strict comparison below
  // would miss.
  if (dx == 0 && dy == 0) return true;
  return std::hypot(dx, dy) < gap;
}

}  // namespace kelvora::platform
