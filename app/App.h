// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the game program: flag parsing, backend choice and the main loop.
#include <memory>
#include <string>
#include <vector>

namespace kelvora::platform {
class DisplayBackend;
class Engine;
}  // namespace kelvora::platform

namespace kelvora {

/// Runs the game with the given command-line arguments; returns the process exit code.
int RunApp(const std::vector<std::string>& args);

struct AssetLocation;

/// Resource roots from a located data folder (see AssetLocation.h).
void ConfigureResources(const AssetLocation& assets);
/// Resource roots found for the running program ($KELVORA_ASSETS_DIR, installed, or its build
/// tree); false, with an error logged, when there is no game data.
bool ConfigureResources();
/// The engine systems the game runs with, in their frame order, and the layers' hooks
/// (ConnectLayers, without quitting); tests use the same set.
void InstallEngineSystems(platform::Engine& engine, std::unique_ptr<platform::DisplayBackend> display,
                          bool silent);

}  // namespace kelvora
