// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command-line flags.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvora {

struct AppOptions {
  bool headless = false;
  /// Frames to run before quitting; 0 runs until the window closes (headless: a default count).
  long long frames = 0;
  /// Frame time in seconds for every frame; 0 uses real time (windowed) or 1/60 (headless).
  float fixedDt = 0;
  std::string scene;
  std::string inputFile;
  std::string screenshot;
  /// Where to write the touch areas of the last frame as JSON (empty: not written).
  std::string touchAreas;
  /// --frame-times FILE: each frame's work and interval, one line a frame (see FrameTimes.h).
  std::string frameTimes;
  std::string level;
  bool autoplay = false;
  /// With --autoplay alone: the bot signs in with this address, reading codes from `outbox`.
  std::string autoplayAccount;
  std::string outbox;
  /// --sign-in STATE: the menu with the sign-in panel held in that state (see SignInScreens.h).
  std::string signIn;
  /// With --level: 0 easy, 1 normal (saved as the game mode); -1 keeps the saved one.
  int mode = -1;
  /// With --level: the character 0..3 (saved); -1 keeps the saved one.
  int character = -1;
  /// With a zone scene: the exercise kind handed to it (1 tiles, 2-4 puzzles, 3-5 sums); 0 its own.
  int kind = 0;
  /// --delivery P:S: points and stars the forest menu delivers to the saved witch as it opens.
  std::optional<std::pair<int, int>> delivery;
  int width = 1280, height = 720;
  /// "auto": the graphics card's renderer when there is one; "software": SDL's software renderer.
  std::string renderer = "auto";
  bool help = false;
  bool version = false;
  /// --data-dir: the folder of the game's data (XML/, pictures/, sounds/, settings.json).
  std::string dataDir;
  /// --seed: every random draw of the run follows from this seed (repeatable screenshots and
  /// reports); unset, the game draws as it always does, unseeded.
  std::optional<std::uint64_t> seed;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the flags were understood
};

ParsedOptions ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();

}  // namespace kelvora
