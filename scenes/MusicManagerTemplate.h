// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The music manager's object tree, made by the start-up scene: "MusicManager" with one looping
// source per theme, the footsteps and flight loops and the effects source, every clip loaded.
#include "platform/scene/EngineClasses.h"

namespace kelvora {

class MusicManagerTemplate {
public:
  static platform::Object& Create(platform::Scene& scene);
};

}  // namespace kelvora
