// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed set of copies of one particle effect, played in turn so that play creates nothing.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace kelvora::platform {
class ParticleEffect;
class Transform;
}  // namespace kelvora::platform

namespace kelvora {

class FXPool : public platform::Component {
public:
  /// Copies made at start; 0 or less counts as 1.
  int InstanceCount = 30;
  platform::Template TemplateFX;

  /// Plays the next copy at `caller` (attached to it) or, with none, at the world origin.
  void PlayFX(platform::Transform* caller);
  int Count() const { return static_cast<int>(_instances.size()); }
  /// The copy the next PlayFX uses.
  int NextIndex() const { return _nextIndex; }
  platform::ParticleEffect* Instance(int i) const;

protected:
  void Start() override;

private:
  void Crear();

  std::vector<platform::Ref<platform::Object>> _instances;
  int _nextIndex = 0;
};

}  // namespace kelvora
