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

/// Resource roots of this build: the source tree's XML/ and assets/, and what the build generated.
void ConfigureResources();
/// The engine systems the game runs with, in their frame order; tests use the same set.
void InstallEngineSystems(platform::Engine& engine, std::unique_ptr<platform::DisplayBackend> display,
                          bool silent);

}  // namespace kelvora
