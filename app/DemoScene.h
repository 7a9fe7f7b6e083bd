// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Demo": a small scene that shows the engine at work (sprites, text, a touchable shape with a
// sound, a timed call and a routine). Reachable with --scene Demo.
namespace kelvora::platform {
class Engine;
}

namespace kelvora {

void RegisterDemoScene(platform::Engine& engine);

}  // namespace kelvora
