// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/Animation_Confetti.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Looks up three particle effects by object name in Start and plays those it found together when
// ActivarConfetti is called.
Animation_Confetti::Animation_Confetti() { DefineOperation("ActivarConfetti", [this] { ActivarConfetti(); }); }

void Animation_Confetti::Start() {
  for (int i = 0; i < 3; ++i) {
    // Names count from 1 and slots from 0, so i = 0 looks for "Confetti1".
    const std::string nombre = "Confetti" + std::to_string(i + 1);
    platform::Object* o = platform::Object::FindIncludingInactive(nombre);
    platform::ParticleEffect* fx = o ? o->GetComponent<platform::ParticleEffect>() : nullptr;
    if (!fx) {
      platform::Log::Warning("Animation_Confetti: no particle effect \"" + nombre + "\"");
      // The slot stays empty and ActivarConfetti skips it, so the other bursts still play.
      continue;
    }
    fx->SetSortingLayerName("FX");
    _animationConfetti[static_cast<size_t>(i)] = fx;
  }
}

void Animation_Confetti::ActivarConfetti() {
  for (auto& fx : _animationConfetti)
    if (fx) fx->Play();
}

}  // namespace kelvora
