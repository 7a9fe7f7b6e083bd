// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Anything drawn with a colour (sprites, text, UI images): the animator's colour and alpha tracks
// and the fades drive it through this interface without knowing what it draws.
#include "platform/math/Color.h"

namespace kelvora::platform {

class Colored {
public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color c) = 0;
};

}  // namespace kelvora::platform
