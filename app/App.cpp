// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/AdsAndAnalytics.h"
#include "app/AppOptions.h"
#include "app/AssetLocation.h"
#include "app/DemoScene.h"
#include "app/FrameTimes.h"
#include "app/RunModes.h"
#include "app/CompositionRoot.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/BuildInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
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

// Very little is allowed inside a signal handler, so the handler only sets this flag, and the main
// loop tests it before each frame. The quit hook given to ConnectLayers sets it too.
std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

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
  // Clearing first makes a second call replace the roots instead of adding to them; the order of
  // adding is the search order.
  Resources::ClearRoots();
  for (const auto& root : assets.roots) Resources::AddRoot(root);
}

bool ConfigureResources() {
  const char* env = std::getenv("KELVORA_ASSETS_DIR");
  std::string error;
  // There is no flag or argv here, so the environment variable and the path of the running
  // executable decide. An unset variable is passed as an empty string, which LocateAssets skips.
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
  UiSystem::InstallDisplay(engine, std::move(display));
  engine.SetPointerPicker(PickUnderPointer);
  ConnectLayers();
}

namespace {

#ifdef __EMSCRIPTEN__
// The web page's settings say "page-origin" for the server that served the page (the account,
// ads and analytics requests go back to it, with no cross-origin rules); the page names it.
void UsePageOrigin() {
  const char* origin = std::getenv("KELVORA_PAGE_ORIGIN");
  for (const char* key : {"server.base_url", "ads.base_url", "analytics.base_url", "store.android_review_url_prefix",
                          "store.android_more_games_url", "store.android_privacy_policy_url",
                          "store.ios_privacy_policy_url"}) {
    std::string value = Settings::GetString(key, "");
    constexpr std::string_view kMarker = "page-origin";
    if (value.rfind(kMarker, 0) != 0) continue;
    if (!origin || !*origin) {
      Log::Warning(std::string("kelvora: the page gave no origin for ") + key + "; it stays unset");
      Settings::Set(key, "");
      continue;
    }
    Settings::Set(key, std::string(origin) + value.substr(kMarker.size()));
  }
}
#endif

// One run of the program from its first frame to its last: the frame loop calls Step once per
// frame until it says the run is over, then Finish. The desktop loops and sleeps; the browser
// calls Step from its frame callback, so nothing here may block. What kind of run it is (a level
// for the bot, the whole game, a screen held for a screenshot...) is the run mode's business.
class AppRun {
public:
  AppRun(const AppOptions& options, std::unique_ptr<DisplayBackend> display, SdlOffscreenBackend* offscreen)
      : o_(options), offscreen_(offscreen) {
    backend_ = display.get();
    InstallEngineSystems(engine_, std::move(display), o_.headless);
    StartAdsAndAnalytics(engine_);
    ConnectLayers([] { g_quit = true; });  // again, now with the program's own way to quit
    RegisterGameScenes(engine_);
    RegisterDemoScene(engine_);
  }
  ~AppRun() { StopAdsAndAnalytics(); }
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  /// Loads the first scene and starts the run asked for; an exit code when it cannot start.
  std::optional<int> Start();
  /// One frame; false once the run is over (the frames asked for, the run mode done, or quit).
  bool Step();
  /// Prints the run's results and saves what was asked for; the process's exit code.
  int Finish();

private:
  AppOptions o_;
  Engine engine_;
  DisplayBackend* backend_ = nullptr;
  SdlOffscreenBackend* offscreen_ = nullptr;
  std::unique_ptr<RunMode> mode_;
  InputScript script_;
  FrameTimes frameTimes_;
  float headlessDt_ = 1.f / 60.f;
  long long frames_ = 0;
  long long frame_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

std::optional<int> AppRun::Start() {
  std::string first = !o_.scene.empty()            ? o_.scene
                      : engine_.HasScene("Carga")   ? "Carga"
                      : engine_.HasScene("company") ? "company"
                                                    : "Demo";
  if (!engine_.HasScene(first)) {
    std::fprintf(stderr, "kelvora: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  if (!o_.inputFile.empty()) {
    script_ = InputScript::Load(o_.inputFile);
    if (script_.errors() > 0 && script_.empty()) return 2;
  }
  std::string error;
  if (!o_.frameTimes.empty() && !frameTimes_.Open(o_.frameTimes, &error)) {
    std::fprintf(stderr, "kelvora: %s\n", error.c_str());
    return 1;
  }
  headlessDt_ = o_.fixedDt > 0 ? o_.fixedDt : 1.f / 60.f;
  std::string name;
  mode_ = ChooseRunMode(o_, first, &name);
  if (!mode_->Start(engine_, o_, first, headlessDt_, &error)) {
    std::fprintf(stderr, "kelvora: %s\n", error.c_str());
    return 2;
  }
  Log::Info("kelvora: " + name + " run from \"" + first + "\"");
  frames_ = o_.frames > 0 ? o_.frames : mode_->FrameCap(o_);
  last_ = std::chrono::steady_clock::now();
  return std::nullopt;
}

bool AppRun::Step() {
  if ((frames_ != 0 && frame_ >= frames_) || g_quit) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!backend_->PollEvents()) return false;
  script_.FeedFrame(frame_);
  float dt = headlessDt_;
  if (!o_.headless) {
    dt = o_.fixedDt > 0 ? o_.fixedDt : std::min(0.1f, std::chrono::duration<float>(start - last_).count());
    last_ = start;
  }
  engine_.Step(dt);
  frameTimes_.Record(start, std::chrono::steady_clock::now());
  const long long played = ++frame_;
  mode_->Step(played);
  return !mode_->Done(played);
}

int AppRun::Finish() {
  const std::string result = mode_ ? mode_->ResultLine({frame_, frames_}) : "";
  if (!result.empty()) std::printf("%s\n", result.c_str());
  if (mode_) mode_->Stop();
  std::fflush(stdout);
  DisconnectLayers();
  int code = 0;
  std::string error;
  if (!frameTimes_.Close(&error)) {
    Log::Error("kelvora: " + error);
    code = 1;
  }
  if (!o_.touchAreas.empty() && !WriteTouchAreas(o_.touchAreas)) return 1;

  if (!o_.screenshot.empty()) {
    if (!offscreen_) {
      Log::Warning("kelvora: --screenshot needs --headless; no picture saved");
    } else if (!offscreen_->SavePng(o_.screenshot)) {
      return 1;
    } else {
      Log::Info("kelvora: screenshot saved to " + o_.screenshot);
    }
  }
  return code;
}

#ifdef __EMSCRIPTEN__
// The browser's frame callback: one frame per call; the last one finishes the run and stops the
// callbacks. The page learns the exit code from the log line and from Module.kelvoraExitCode.
void StepInBrowser(void* arg) {
  auto* run = static_cast<AppRun*>(arg);
  const bool more = run->Step();
  static bool shown = false;
  if (!shown) {
    shown = true;  // the first picture is on the canvas: the page drops its loading bar
    EM_ASM({
      if (typeof window === 'undefined') return;
      window['kelvoraFirstFrame'] = performance.now();
      var loading = document.getElementById('loading');
      if (loading) loading.style.display = 'none';
    });
  }
  if (more) return;
  emscripten_cancel_main_loop();
  const int code = run->Finish();
  delete run;
  Log::Info("kelvora: the run is over (exit code " + std::to_string(code) + ")");
  EM_ASM({ Module['kelvoraExitCode'] = $0; }, code);
}
#endif

}  // namespace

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
    std::printf("kelvora %s (revision %s)\n", KELVORA_VERSION, std::string(BuildRevision()).c_str());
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
  Log::Info(std::string("Kelvora ") + KELVORA_VERSION + " (revision " + std::string(BuildRevision()) + "), game data from " + assets->roots.front().string() +
            " (" + assets->origin + ")");
  if (o.seed) Random::Seed(*o.seed);
  CrashReporter::Install(DataFolder::Path());
  Device::SetAppVersion(KELVORA_VERSION);
  Settings::LoadDefault(assets->settingsFile.string());
  for (const auto& overlay : assets->settingsOverlays) Settings::Overlay(overlay.string());
#ifdef __EMSCRIPTEN__
  UsePageOrigin();
#endif
  ConfigureResources(*assets);
#ifdef __EMSCRIPTEN__
  // No fontconfig in the browser: the fonts come with the game's data.
  FontLibrary::UseFontFolder((assets->roots.front() / "fonts").string());
#endif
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

  auto run = std::make_unique<AppRun>(o, std::move(display), offscreen);
  if (auto failed = run->Start()) return *failed;
#ifdef __EMSCRIPTEN__
  // The browser calls each frame (requestAnimationFrame); RunApp returns and the page lives on.
  emscripten_set_main_loop_arg(StepInBrowser, run.release(), 0, 0);
  return 0;
#else
  const auto frameBudget = std::chrono::microseconds(16667);
  auto frameStart = std::chrono::steady_clock::now();
  while (run->Step()) {
    if (!o.headless) std::this_thread::sleep_until(frameStart + frameBudget);
    frameStart = std::chrono::steady_clock::now();
  }
  return run->Finish();
#endif
}

}  // namespace kelvora
