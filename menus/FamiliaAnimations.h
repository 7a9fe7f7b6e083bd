// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounds of the animated family: a skid as they arrive, a whoosh as they leave. Called by
// the family's animation events; silent without a music manager.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class MusicManager;

class FamiliaAnimations : public platform::Component {
public:
  FamiliaAnimations();

  platform::Ref<MusicManager> _mm;

  void SonarEntrada();
  void SonarSalida();

protected:
  void Start() override;
};

}  // namespace kelvora
