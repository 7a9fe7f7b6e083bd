// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the pointing hand over the part in play, facing the witch, so its drag gesture runs from
// the part towards her.
#include "platform/scene/Component.h"

namespace kelvora {

class EdicionDedo : public platform::Component {
protected:
  void LateUpdate() override;
};

}  // namespace kelvora
