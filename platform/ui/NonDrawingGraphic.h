// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An interface graphic that draws nothing but is still hit by pointers: it catches touches on
// invisible areas (a panel's empty space, a hidden text field over the boxes that show it).
#include "platform/ui/Graphic.h"

namespace kelvora::platform {

class NonDrawingGraphic : public Graphic {
protected:
  void Populate(UiDrawContext&) override {}
};

}  // namespace kelvora::platform
