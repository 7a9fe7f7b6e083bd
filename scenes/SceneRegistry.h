// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Registers every game scene with the engine under the names the game loads. The hooks between
// layers are connected apart from this, by ConnectLayers (app/CompositionRoot.h).
namespace kelvora::platform {
class Engine;
}

namespace kelvora {

void RegisterGameScenes(platform::Engine& engine);

}  // namespace kelvora
