// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loading scene the program starts in: a spinning wheel while "company" loads in the
// background; "company" takes over once CargaRetardada() lets it (the scene's own clip does).
#include <memory>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora::platform {
class AsyncSceneLoad;
class Object;
}  // namespace kelvora::platform

namespace kelvora {

class LoadCompany : public platform::Component {
public:
  LoadCompany();

  /// Degrees per second.
  float rotateSpeed = 80;
  std::shared_ptr<platform::AsyncSceneLoad> operation;
  platform::Vector3 vectorForward = {0, 0, 1};
  platform::Ref<platform::Object> _loading;

  /// Lets the loaded "company" replace this scene.
  void CargaRetardada();

protected:
  void Start() override;

private:
  platform::Routine C_Girar();
};

}  // namespace kelvora
