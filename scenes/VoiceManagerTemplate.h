// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voice manager of a scene that speaks (menu, level, exercises): object "VoiceManager" with
// its own source and the title, let's-go, ready and praise clips of every voice language.
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class VoiceManagerTemplate {
public:
  static platform::Object& Create(platform::Scene& scene);
};

}  // namespace kelvora
