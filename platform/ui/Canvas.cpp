// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Tracks live canvases and works out the scale from the screen size. Constructor and destructor
// keep the list current; it does not own its entries.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
std::uint64_t g_nextCanvas = 1;
}  // namespace

Canvas::Canvas() : creation_(g_nextCanvas++) { Registry().push_back(this); }
Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactor() {
  float w = Input::ScreenWidth(), h = Input::ScreenHeight();
  if (w <= 0 || h <= 0) return 1.f;
  // The smaller ratio makes the whole reference area fit: 2560x1080 gives min(1.33, 1) = 1, so
  // Size() is 2560x1080.
  return std::min(w / ReferenceResolution.x, h / ReferenceResolution.y);
}

Vector2 Canvas::Size() {
  float s = ScaleFactor();
  return {Input::ScreenWidth() / s, Input::ScreenHeight() / s};
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace kelvora::platform
