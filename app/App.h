#pragma once
// Start-up of the game program: flag parsing, backend choice and the main loop.
#include <string>
#include <vector>

namespace kelvora {

/// Runs the game with the given command-line arguments; returns the process exit code.
int RunApp(const std::vector<std::string>& args);

}  // namespace kelvora
