#pragma once
// Announces, when its scene starts, that the scene is a stand-in.
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class PlaceholderNotice : public platform::Component {
public:
  std::string mensaje;

protected:
  void Start() override;
};

}  // namespace kelvora
