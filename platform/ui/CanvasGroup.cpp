// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Folds the enabled groups from an object up through its parents into one alpha or one yes/no
// answer. A group that ignores its parents ends the walk only after its own object's groups are
// done.
template <class Fn>
void ForGroupsUp(const Object& o, Fn&& fn) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      fn(*g);
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }

float CanvasGroup::AlphaFor(const Object& o) {
  float a = 1.f;
  // Without groups the result stays 1; two nested groups at 0.5 give 0.25.
  ForGroupsUp(o, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::AllowsInteraction(const Object& o) {
  bool ok = true;
  ForGroupsUp(o, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const Object& o) {
  bool ok = true;
  ForGroupsUp(o, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
  return ok;
}

}  // namespace kelvora::platform
