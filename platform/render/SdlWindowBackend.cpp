// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SdlWindowBackend.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"

namespace kelvora::platform {

namespace {

// Whether the system shows a graphics card to programs. Without one, SDL's OpenGL renderer would
// run on a software GL driver: slower to start than SDL's own software renderer (a tenth of a
// second before the first picture) and no faster afterwards. Other systems are taken to have one.
bool HasGraphicsCard() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const char* folder : {"/dev/dri", "/dev"}) {
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      if (std::string_view(folder) == "/dev/dri" ? (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
                                                 : name.rfind("nvidia", 0) == 0)
        return true;
    }
  }
  return false;
#else
  return true;
#endif
}

#ifdef __EMSCRIPTEN__
// The name of what draws the browser's WebGL (the unmasked one where the browser gives it), into
// `out`; empty when the page has no WebGL. The context asked for is let go at once.
EM_JS(void, WebGlRendererName, (char* out, int size), {
  var name = "";
  try {
    var gl = document.createElement('canvas').getContext('webgl');
    if (gl) {
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
  } catch (e) {
    name = "";
  }
  stringToUTF8(name, out, size);
});

std::string WebGlRenderer() {
  char name[256] = {};
  WebGlRendererName(name, sizeof name);
  return name;
}
#endif

}  // namespace

bool IsSoftwareRasterizer(std::string_view rendererName) {
  std::string name(rendererName);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software : {"swiftshader", "llvmpipe", "softpipe", "software rasterizer", "basic render driver"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const Options& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlWindowBackend> {
    std::string message = "Display: cannot open a window: " + why;
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  SDL_Renderer* r = nullptr;
  bool card = HasGraphicsCard();
  if (!o.software && !card)
    Log::Info("Display: no graphics card found (no /dev/dri or /dev/nvidia device); drawing in software");
#ifdef __EMSCRIPTEN__
  if (!o.software) {
    const std::string gl = WebGlRenderer();
    if (IsSoftwareRasterizer(gl)) {
      card = false;
      Log::Info("Display: the browser's WebGL runs on the processor (" + gl + "); drawing with the software renderer");
    }
  }
#endif
  if (!o.software && card)
    r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // The software renderer draws into the window's own surface. Left to itself SDL would back
  // that surface with an OpenGL texture, bringing up a GL driver (a software one under a
  // virtual display) before the first picture; the system's plain framebuffer is enough.
  if (!r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
  b->window_ = w;
  b->SetRenderer(r);
  b->RefreshSize();
  // Typed text is read only while a field has the focus (on phones this is the system keyboard).
  SDL_StopTextInput();
  Clipboard::Install(
      [] {
        if (!SDL_HasClipboardText()) return std::string();
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
      },
      [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  // A still screen is not drawn again (the window keeps showing it); the loop's timer paces
  // the frames when vsync does not.
  b->SetSkipUnchangedFrames(true);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  b->softwareSurface_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && info.name && std::string(info.name) == "software";
  // Drawn into a surface of our own, a frame need only be drawn again, and shown, where it changed.
  b->SetPartialRedraw(b->softwareSurface_);
  Log::Info(std::string("Display: drawing with the ") + (info.name ? info.name : "?") + " renderer (" +
            (accelerated ? "accelerated" : "software") + (b->vsync_ ? ", vsync" : "") + ") in a " +
            std::to_string(b->width_) + "x" + std::to_string(b->height_) + " window");
  return b;
}

SdlWindowBackend::~SdlWindowBackend() {
  DropTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  SetRenderer(nullptr);
  Clipboard::Install(nullptr, nullptr);
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::RefreshSize() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer(), &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  width_ = pw > 0 ? pw : ww;
  height_ = ph > 0 ? ph : wh;
  pointScale_ = ww > 0 ? static_cast<float>(width_) / ww : 1.f;
  Input::SetScreenSize(static_cast<float>(width_), static_cast<float>(height_));
}

int SdlWindowBackend::FingerIndex(long long sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The mouse is finger 0; touches take the smallest free number from 1.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& kv) { return kv.second == id; }))
    ++id;
  fingers_[sdlFinger] = id;
  return id;
}

bool SdlWindowBackend::PollEvents() {
  SDL_Event e;
  auto mousePoint = [&](int x, int y) {
    return Vector2{x * pointScale_, height_ - y * pointScale_};
  };
  const bool wantText = Input::TextInputWanted();
  if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) wantText ? SDL_StartTextInput() : SDL_StopTextInput();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
        // The system may have lost what the window showed: draw the next frame even if still.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          Redraw();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, mousePoint(e.button.x, e.button.y));
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMouseMove(mousePoint(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        int id = FingerIndex(static_cast<long long>(e.tfinger.fingerId), down);
        if (id < 0) break;
        Vector2 p{e.tfinger.x * width_, height_ - e.tfinger.y * height_};
        TouchPhase phase = down ? TouchPhase::Began
                                : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        Input::FeedTouch(id, phase, p);
        if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat && e.type == SDL_KEYDOWN && e.key.keysym.sym != SDLK_BACKSPACE) break;
        bool down = e.type == SDL_KEYDOWN;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK: Input::FeedKey(Key::Escape, down); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: Input::FeedKey(Key::Return, down); break;
          case SDLK_BACKSPACE:
            // Held backspace repeats: each repeat is a new press.
            if (down && e.key.repeat) Input::FeedKey(Key::Backspace, false);
            Input::FeedKey(Key::Backspace, down);
            break;
          case SDLK_LEFT: Input::FeedKey(Key::Left, down); break;
          case SDLK_RIGHT: Input::FeedKey(Key::Right, down); break;
          case SDLK_UP: Input::FeedKey(Key::Up, down); break;
          case SDLK_DOWN: Input::FeedKey(Key::Down, down); break;
          case SDLK_SPACE: Input::FeedKey(Key::Space, down); break;
          case SDLK_TAB: Input::FeedKey(Key::Tab, down); break;
          case SDLK_v:
            // The release always counts, whichever key the fingers let go of first.
            if (!down || (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) Input::FeedKey(Key::Paste, down);
            break;
          case SDLK_PASTE: Input::FeedKey(Key::Paste, down); break;
          default: break;
        }
        break;
      }
      case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
      default:
        break;
    }
  }
  return !quit_;
}

void SdlWindowBackend::Present(const SDL_Rect* parts, int count) {
  // Drawn in software into the window's surface: only the parts drawn again are sent to the
  // system (what the software renderer's present would do for the whole window).
  if (count > 0 && softwareSurface_) {
    SDL_RenderFlush(renderer());
    if (SDL_UpdateWindowSurfaceRects(window_, parts, count) == 0) return;
    Log::Warning(std::string("Display: cannot show part of the window; showing all of it: ") + SDL_GetError());
  }
  SDL_RenderPresent(renderer());
}

SDL_Surface* SdlWindowBackend::DirectTarget() const {
  // Asked each time: the surface is made again when the window changes size.
  return softwareSurface_ ? SDL_GetWindowSurface(window_) : nullptr;
}

namespace {
// Read as the program starts (before main), so start-up times count from close to exec.
const auto g_started = std::chrono::steady_clock::now();
}  // namespace

void SdlWindowBackend::OnFirstPicture() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - g_started).count();
  const auto wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  Log::Info("Display: first picture shown " + std::to_string(ms) + " ms after start (at " + std::to_string(wall) +
            " ms of the system clock)");
}

std::unique_ptr<DisplayBackend> CreateWindowBackend(int width, int height, const std::string& title,
                                                    std::string* error, bool software) {
  SdlWindowBackend::Options o;
  o.software = software;
  o.width = width;
  o.height = height;
  o.title = title;
  return SdlWindowBackend::Create(o, error);
}

}  // namespace kelvora::platform
