// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of run the program makes, one small object each: the run the command line asks for
// starts on the engine, hears of every frame played, says when it is over and prints its result
// line. The program's frame loop (app/App.cpp) knows none of them by name; ChooseRunMode picks
// one from a table, the first whose condition the options meet. Each is named after what it
// plays (LevelRun a level) and does its work with the functions of the file of that name
// (app/LevelRun.h).
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

/// What a run counts when it ends: the frames played, and the frames it was allowed.
struct RunFrames {
  long long played = 0;
  long long cap = 0;
};

class RunMode {
public:
  virtual ~RunMode() = default;
  /// Starts the run from scene `first`, frames lasting `dt` while it starts; false with `error`
  /// set when it cannot.
  virtual bool Start(platform::Engine& engine, const AppOptions& o, const std::string& first, float dt,
                     std::string* error) = 0;
  /// What the run does after each frame; `played` frames so far.
  virtual void Step(long long played) { (void)played; }
  /// Asked after Step: whether the run is over.
  virtual bool Done(long long played) const {
    (void)played;
    return false;
  }
  /// The frames the run may last when --frames does not say; 0: until the window closes.
  virtual long long FrameCap(const AppOptions& o) const;
  /// The line the run prints when it ends, "" for none.
  virtual std::string ResultLine(const RunFrames& frames) const {
    (void)frames;
    return "";
  }
  /// Undoes what Start set up beyond the scene (a bot's game), after the result line.
  virtual void Stop() {}
};

/// The run the options ask for, `first` being the scene it starts from; its name, for the log,
/// in `name` when given.
std::unique_ptr<RunMode> ChooseRunMode(const AppOptions& o, const std::string& first, std::string* name = nullptr);

}  // namespace kelvora
