// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Graphic.h"

#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

namespace kelvora::platform {

// Looks the rectangle up on the graphic's own object at each call, keeping no pointer.
RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace kelvora::platform
