#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AdsAndAnalytics.h"
#include "app/AppOptions.h"
#include "app/AssetLocation.h"
#include "app/DemoScene.h"
#include "app/CompositionRoot.h"
#include "app/AccountBot.h"
#include "app/GameRun.h"
#include "app/SignInScreens.h"
#include "app/EdicionRun.h"
#include "app/LevelRun.h"
#include "app/ZoneRun.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Device.h"
#include "platform/services/HttpPump.h"
#include "platform/services/Resources.h"
#include "platform/services/ScreenSleep.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/TouchAreas.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneRegistry.h"

namespace kelvora {
namespace {
using namespace platform;

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

constexpr long long kDefaultHeadlessFrames = 300;

// The object under a pointer: interface first (it swallows the touch), then world colliders.
Object* PickUnderPointer(Vector2 screen) {
  if (UiSystem::PointerOverUi()) return nullptr;
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  Vector3 world = cam->ScreenToWorld(screen);
  RaycastHit hit = Physics2D::GetRayIntersection({world.x, world.y});
  return hit.collider ? &hit.collider->gameObject() : nullptr;
}

}  // namespace

void ConfigureResources(const AssetLocation& assets) {
  Resources::ClearRoots();
  for (const auto& root : assets.roots) Resources::AddRoot(root);
}

bool ConfigureResources() {
  const char* env = std::getenv("KELVORA_ASSETS_DIR");
  std::string error;
  auto assets = LocateAssets("", env ? env : "", ProgramPath(""), &error);
  if (!assets) {
    Log::Error("kelvora: " + error);
    return false;
  }
  ConfigureResources(*assets);
  return true;
}

void InstallEngineSystems(Engine& engine, std::unique_ptr<DisplayBackend> display, bool silent) {
  engine.AddSystem(std::make_unique<HttpPump>());
  engine.AddSystem(std::make_unique<Physics2D>());
  AnimatorSystem::Install(engine);
  engine.AddSystem(std::make_unique<AudioSystem>(CreateAudioBackend(silent)));
  RenderSystem::Install(engine, std::move(display));
  engine.SetPointerPicker(PickUnderPointer);
  ConnectLayers();
}

int RunApp(const std::vector<std::string>& args) {
  ParsedOptions parsed = ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kelvora: %s\n\n%s", parsed.error.c_str(), AppUsage().c_str());
    return 2;
  }
  const AppOptions& o = parsed.options;
  if (o.help) {
    std::fputs(AppUsage().c_str(), stdout);
    return 0;
  }

  if (o.version) {
    std::printf("kelvora %s\n", KELVORA_VERSION);
    return 0;
  }

  const char* assetsEnv = std::getenv("KELVORA_ASSETS_DIR");
  std::string assetsError;
  auto assets = LocateAssets(o.dataDir, assetsEnv ? assetsEnv : "", ProgramPath(args.empty() ? "" : args[0]),
                             &assetsError);
  if (!assets) {
    std::fprintf(stderr, "kelvora: %s\n", assetsError.c_str());
    return 1;
  }
  Log::Info(std::string("Kelvora ") + KELVORA_VERSION + ", game data from " + assets->roots.front().string() +
            " (" + assets->origin + ")");
  if (o.seed) Random::Seed(*o.seed);
  CrashReporter::Install(DataFolder::Path());
  Device::SetAppVersion(KELVORA_VERSION);
  Settings::LoadDefault(assets->settingsFile.string());
  ConfigureResources(*assets);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // Display: a window, an off-screen surface for headless screenshots, or nothing.
  std::unique_ptr<DisplayBackend> display;
  SdlOffscreenBackend* offscreen = nullptr;
  bool headless = o.headless;
  // Nobody is there to see a browser start: a headless run only logs the links it would open.
  UrlOpener::SetLogOnly(headless);
  if (!headless) {
    std::string error;
    display = CreateWindowBackend(o.width, o.height, "Kelvora", &error, o.renderer == "software");
    if (!display) {
      std::fprintf(stderr,
                   "kelvora: no window could be opened (%s).\n"
                   "To run without a display: kelvora --headless --frames 300 --screenshot out.png\n",
                   error.c_str());
      return 1;
    }
    ScreenSleep::SetNeverSleep(true);
  } else if (!o.screenshot.empty()) {
    std::string error;
    auto surface = SdlOffscreenBackend::Create(o.width, o.height, &error);
    if (!surface) {
      std::fprintf(stderr, "kelvora: cannot make an off-screen surface: %s\n", error.c_str());
      return 1;
    }
    offscreen = surface.get();
    display = std::move(surface);
  } else {
    display = std::make_unique<NullBackend>(o.width, o.height);
  }

  Engine engine;
  DisplayBackend* backend = display.get();
  InstallEngineSystems(engine, std::move(display), headless);
  StartAdsAndAnalytics(engine);
  struct StopAdsAtExit {
    ~StopAdsAtExit() { StopAdsAndAnalytics(); }
  } stopAds;
  ConnectLayers([] { g_quit = true; });  // again, now with the program's own way to quit
  RegisterGameScenes(engine);
  RegisterDemoScene(engine);

  std::string first = !o.scene.empty()            ? o.scene
                      : engine.HasScene("Carga")   ? "Carga"
                      : engine.HasScene("company") ? "company"
                                                   : "Demo";
  if (!engine.HasScene(first)) {
    std::fprintf(stderr, "kelvora: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  InputScript script;
  if (!o.inputFile.empty()) {
    script = InputScript::Load(o.inputFile);
    if (script.errors() > 0 && script.empty()) return 2;
  }
  const float headlessDt = o.fixedDt > 0 ? o.fixedDt : 1.f / 60.f;
  // A level asked for by name goes through the start-up scene for the game manager first.
  const bool edicionRun = first == "Edicion";
  const bool levelRun = !edicionRun && (first == "Gameplay" || !o.level.empty());
  // --autoplay alone plays the whole game from the start-up scene.
  const bool gameRun = o.autoplay && o.scene.empty() && o.level.empty();
  // A scene of the didactic zone also goes through the start-up scene, played from the zone.
  const bool zoneRun = !gameRun && !levelRun && IsZoneScene(first);
  const bool signInRun = !o.signIn.empty();
  if (signInRun) {
    std::string error;
    if (!StartSignInScreen(engine, o.signIn, &error)) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return 2;
    }
  } else if (o.delivery) {
    std::string error;
    if (!StartDelivery(engine, o.delivery->first, o.delivery->second, headlessDt, &error)) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return 2;
    }
  } else if (gameRun) {
    StartGameRun(engine);
    if (!o.autoplayAccount.empty()) AccountBot::Enable(o.autoplayAccount, o.outbox);
  } else if (zoneRun) {
    std::string error;
    if (!StartZoneScene(engine, {first, o.kind, o.mode}, headlessDt, &error)) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return 2;
    }
    if (o.autoplay) EnableAutoplay(engine);
  } else if (levelRun) {
    LevelRunOptions run;
    if (!o.level.empty()) run.level = o.level;
    run.mode = o.mode;
    run.character = o.character;
    std::string error;
    if (!StartLevel(engine, run, headlessDt, &error)) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return 2;
    }
    if (o.autoplay) EnableAutoplay(engine);
  } else if (edicionRun) {
    std::string error;
    if (!StartEdicion(engine, o.level, headlessDt, &error)) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return 2;
    }
    if (o.autoplay) EnableAutoplay(engine);
  } else {
    engine.LoadSceneNow(first);
  }

  // An autoplayed level runs until it ends (and 3 seconds of its end sequence), within a cap.
  const bool autoplay = (levelRun || zoneRun) && o.autoplay;
  const bool autoplayEdicion = edicionRun && o.autoplay;
  constexpr long long kAutoplayFrameCap = 60LL * 60 * 20;
  constexpr long long kZoneSettleFrames = 30;
  constexpr long long kGameRunFrameCap = 60LL * 60 * 90;
  const long long frames = o.frames > 0 ? o.frames
                           : gameRun    ? kGameRunFrameCap
                           : autoplay || autoplayEdicion ? kAutoplayFrameCap
                           : headless   ? kDefaultHeadlessFrames
                                        : 0;
  long long endedAt = -1;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto frameBudget = std::chrono::microseconds(16667);
  long long played = 0;
  for (long long frame = 0; (frames == 0 || frame < frames) && !g_quit; ++frame) {
    if (!backend->PollEvents()) break;
    script.FeedFrame(frame);
    float dt = headlessDt;
    if (!headless) {
      auto now = Clock::now();
      dt = o.fixedDt > 0 ? o.fixedDt
                         : std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
    }
    engine.Step(dt);
    played = frame + 1;
    if (gameRun && GameRunStep()) break;
    if (signInRun) SignInScreenStep();
    // The scene the zone's run left for is drawn settled (started, in the saved language) before
    // the run stops: the frame of its loading shows it unprepared.
    if (autoplay && zoneRun && endedAt < 0 && ZoneRunLeft()) endedAt = frame + 1;
    if (autoplay && zoneRun && endedAt >= 0 && frame + 1 - endedAt >= kZoneSettleFrames) break;
    if (autoplay && !zoneRun && endedAt < 0 && LevelEnded()) endedAt = frame + 1;
    if (autoplay && endedAt >= 0 && frame + 1 - endedAt >= 180) break;
    if (autoplayEdicion && EdicionEnded()) {
      endedAt = frame + 1;
      break;
    }
    if (!headless) std::this_thread::sleep_until(last + frameBudget);
  }
  if (autoplay && zoneRun)
    std::printf("%s\n", ZoneResultJson(endedAt >= 0 ? endedAt : frames).c_str());
  else if (autoplay)
    std::printf("%s\n", LevelResultJson(endedAt >= 0 ? endedAt : frames).c_str());
  if (autoplayEdicion) std::printf("%s\n", EdicionResultJson(endedAt >= 0 ? endedAt : frames).c_str());
  if (gameRun) {
    std::printf("%s\n", GameRunJson(played).c_str());
    StopGameRun();
  }
  DisconnectLayers();
  if (!o.touchAreas.empty() && !WriteTouchAreas(o.touchAreas)) return 1;

  if (!o.screenshot.empty()) {
    if (!offscreen) {
      Log::Warning("kelvora: --screenshot needs --headless; no picture saved");
    } else if (!offscreen->SavePng(o.screenshot)) {
      return 1;
    } else {
      Log::Info("kelvora: screenshot saved to " + o.screenshot);
    }
  }
  return 0;
}

}  // namespace kelvora
