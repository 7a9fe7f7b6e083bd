#pragma once
// Opens the maker's page of other games.
#include "platform/scene/Component.h"

namespace kelvora {

class BotonEnlace : public platform::Component {
public:
  void EnlaceNuestrosJuegos();

protected:
  void OnTouched() override;
};

}  // namespace kelvora
