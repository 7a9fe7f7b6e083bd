#pragma once
// Registers every game scene with the engine under the names the game loads, and connects the
// services of the layers below that need a layer above (progress-change reports).
namespace kelvora::platform {
class Engine;
}

namespace kelvora {

void RegisterGameScenes(platform::Engine& engine);

}  // namespace kelvora
