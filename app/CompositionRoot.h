// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the layers are wired together. A layer never calls up into a layer above
// it; where it must reach one, it offers a hook (a static platform::Hook member of the class that
// calls it, platform/base/Hook.h) and this file connects every such hook at start-up. Reading
// ConnectLayers() shows each way a lower layer reaches a higher one; docs/architecture.md lists them.
#include <functional>

namespace kelvora {

/// Connects every cross-layer hook for the run. Call once, before the first scene loads.
/// `salir` ends the program's loop (the back key on the title screen); empty, quitting is
/// refused with a log line.
void ConnectLayers(std::function<void()> salir = nullptr);
/// Leaves every hook empty again (every platform::Hook of the program), as a test that wants a
/// layer on its own expects.
void DisconnectLayers();

}  // namespace kelvora
