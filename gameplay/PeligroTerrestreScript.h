#pragma once
// The ground hazard's look: its animator shows the animal of the selected witch.
#include "platform/scene/Component.h"

namespace kelvora {

class PeligroTerrestreScript : public platform::Component {
protected:
  void Start() override;
};

}  // namespace kelvora
