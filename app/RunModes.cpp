// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunModes.h"

#include "app/AccountBot.h"
#include "app/EdicionRun.h"
#include "app/GameRun.h"
#include "app/LevelRun.h"
#include "app/SignInScreens.h"
#include "app/ZoneRun.h"
#include "platform/scene/Engine.h"

namespace kelvora {
namespace {

constexpr long long kDefaultHeadlessFrames = 300;
// An autoplayed level, exercise or witch runs until it ends, within 20 minutes; the whole game
// within 90.
constexpr long long kAutoplayFrameCap = 60LL * 60 * 20;
constexpr long long kGameRunFrameCap = 60LL * 60 * 90;

// A run a bot may play to its end: that end is seen after some frame, and the run goes on for
// `settle` frames more (the end's sequence, or the next scene drawn settled) before it stops.
class BotRun : public RunMode {
public:
  explicit BotRun(long long settle) : settle_(settle) {}

  void Step(long long played) override {
    if (autoplay_ && endedAt_ < 0 && Ended()) endedAt_ = played;
  }
  bool Done(long long played) const override { return endedAt_ >= 0 && played - endedAt_ >= settle_; }
  long long FrameCap(const AppOptions& o) const override {
    return autoplay_ ? kAutoplayFrameCap : RunMode::FrameCap(o);
  }
  std::string ResultLine(const RunFrames& frames) const override {
    return autoplay_ ? Result(endedAt_ >= 0 ? endedAt_ : frames.cap) : "";
  }

protected:
  /// Starts the bots when the options ask for them.
  void Autoplay(platform::Engine& engine, const AppOptions& o) {
    autoplay_ = o.autoplay;
    if (autoplay_) EnableAutoplay(engine);
  }
  /// Whether what the bot plays has come to its end.
  virtual bool Ended() const = 0;
  /// The run's JSON line, the end having been seen after `frames` frames.
  virtual std::string Result(long long frames) const = 0;

private:
  long long settle_;
  bool autoplay_ = false;
  long long endedAt_ = -1;
};

// --sign-in STATE: the forest with the sign-in panel held in one state, for screenshots.
class SignInRun : public RunMode {
public:
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string&, float, std::string* error) override {
    return StartSignInScreen(engine, o.signIn, error);
  }
  void Step(long long) override { SignInScreenStep(); }
};

// --delivery P:S: the forest menu opening on a delivery to the saved witch.
class DeliveryRun : public RunMode {
public:
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string&, float dt, std::string* error) override {
    return StartDelivery(engine, o.delivery->first, o.delivery->second, dt, error);
  }
};

// --autoplay alone: a bot plays the whole game from the start-up scene.
class GameRun : public RunMode {
public:
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string&, float, std::string*) override {
    StartGameRun(engine);
    if (!o.autoplayAccount.empty()) AccountBot::Enable(o.autoplayAccount, o.outbox);
    return true;
  }
  void Step(long long) override { over_ = GameRunStep(); }
  bool Done(long long) const override { return over_; }
  long long FrameCap(const AppOptions&) const override { return kGameRunFrameCap; }
  std::string ResultLine(const RunFrames& frames) const override { return GameRunJson(frames.played); }
  void Stop() override { StopGameRun(); }

private:
  bool over_ = false;
};

// A scene of the didactic zone, reached through the start-up scene; the bot's run ends once the
// exercise has left for another scene and that scene has settled.
class ZoneRun : public BotRun {
public:
  ZoneRun() : BotRun(30) {}
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string& first, float dt,
             std::string* error) override {
    if (!StartZoneScene(engine, {first, o.kind, o.mode}, dt, error)) return false;
    Autoplay(engine, o);
    return true;
  }

private:
  bool Ended() const override { return ZoneRunLeft(); }
  std::string Result(long long frames) const override { return ZoneResultJson(frames); }
};

// A level, reached through the start-up scene for the game manager; the bot's run ends 3 seconds
// into the level's end sequence.
class LevelRun : public BotRun {
public:
  LevelRun() : BotRun(180) {}
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string&, float dt, std::string* error) override {
    LevelRunOptions run;
    if (!o.level.empty()) run.level = o.level;
    run.mode = o.mode;
    run.character = o.character;
    if (!StartLevel(engine, run, dt, error)) return false;
    Autoplay(engine, o);
    return true;
  }

private:
  bool Ended() const override { return LevelEnded(); }
  std::string Result(long long frames) const override { return LevelResultJson(frames); }
};

// The witch-building scene; the bot's run ends as soon as the witch is built.
class EdicionRun : public BotRun {
public:
  EdicionRun() : BotRun(0) {}
  bool Start(platform::Engine& engine, const AppOptions& o, const std::string&, float dt, std::string* error) override {
    if (!StartEdicion(engine, o.level, dt, error)) return false;
    Autoplay(engine, o);
    return true;
  }

private:
  bool Ended() const override { return EdicionEnded(); }
  std::string Result(long long frames) const override { return EdicionResultJson(frames); }
};

// Any other scene, loaded as it is.
class SceneRun : public RunMode {
public:
  bool Start(platform::Engine& engine, const AppOptions&, const std::string& first, float, std::string*) override {
    engine.LoadSceneNow(first);
    return true;
  }
};

template <class Mode>
std::unique_ptr<RunMode> Make() {
  return std::make_unique<Mode>();
}

struct RunModeChoice {
  const char* name;
  bool (*chosen)(const AppOptions& o, const std::string& first);
  std::unique_ptr<RunMode> (*make)();
};

// In order: the first whose condition holds is the run.
const RunModeChoice kRunModes[] = {
    {"sign-in screen", [](const AppOptions& o, const std::string&) { return !o.signIn.empty(); }, Make<SignInRun>},
    {"delivery", [](const AppOptions& o, const std::string&) { return o.delivery.has_value(); }, Make<DeliveryRun>},
    {"whole game",
     [](const AppOptions& o, const std::string&) { return o.autoplay && o.scene.empty() && o.level.empty(); },
     Make<GameRun>},
    {"zone scene",
     [](const AppOptions& o, const std::string& first) { return o.level.empty() && IsZoneScene(first); },
     Make<ZoneRun>},
    {"level",
     [](const AppOptions& o, const std::string& first) {
       return first != "Edicion" && (first == "Gameplay" || !o.level.empty());
     },
     Make<LevelRun>},
    {"witch building", [](const AppOptions&, const std::string& first) { return first == "Edicion"; },
     Make<EdicionRun>},
    {"scene", [](const AppOptions&, const std::string&) { return true; }, Make<SceneRun>},
};

}  // namespace

long long RunMode::FrameCap(const AppOptions& o) const { return o.headless ? kDefaultHeadlessFrames : 0; }

std::unique_ptr<RunMode> ChooseRunMode(const AppOptions& o, const std::string& first, std::string* name) {
  for (const RunModeChoice& c : kRunModes)
    if (c.chosen(o, first)) {
      if (name) *name = c.name;
      return c.make();
    }
  return nullptr;  // not reached: the last entry takes any run
}

}  // namespace kelvora
