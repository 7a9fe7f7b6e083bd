// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end sign: the first time the hero reaches it, its parent's animator spins it ("Girar") and
// a gong sounds; it spins once.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class MusicManager;

class CartelFinal : public platform::Component {
public:
  bool lanzado() const { return _lanzado; }

protected:
  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

private:
  platform::Ref<platform::Animator> _anim;
  platform::Ref<MusicManager> _mm;
  bool _lanzado = false;
};

}  // namespace kelvora
