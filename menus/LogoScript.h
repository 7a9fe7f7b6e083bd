// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The company logo in "company": its jingle at once and the game's spoken name 2.5 s later
// (when sound is on). The logo outlives its scene so the sounds carry on over the menu; there
// its pictures are gone, and 7 s after it started it removes itself.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora::platform {
class AudioSource;
}

namespace kelvora {

class LogoScript : public platform::Component {
public:
  LogoScript();

  platform::Ref<platform::AudioSource> _musicaEntrada;
  platform::Ref<platform::AudioSource> _vozEntrada;

  /// Removes the logo object and its sounds.
  void DestruirLogo();

protected:
  void Start() override;
  void Update() override;

private:
  platform::Routine C_Sonidos();
  bool _fuera = false;
};

}  // namespace kelvora
