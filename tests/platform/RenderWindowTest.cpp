// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/SdlWindowBackend.h"

using namespace kelvora::platform;

namespace {

// Runs the window backend against SDL itself, choosing SDL's video driver through an environment
// variable. Since that variable and the Input state belong to the whole process, both are put back
// around each test. One test makes opening a window fail; another pushes SDL events, lets the
// backend poll them and reads the result from Input. The last test needs no window and checks how
// graphics driver names are sorted into software and hardware.
class RenderWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable. The flag keeps a variable that was set but empty apart from one that was not
    // set.
    saved_ = old ? old : "";
    hadValue_ = old != nullptr;
    Input::Reset();
  }
  void TearDown() override {
    if (hadValue_) setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    Input::Reset();
    // Opening a window changes the screen size held by Input, here to 640 by 360, so the usual
    // size is restored for later tests.
    Input::SetScreenSize(1920, 1080);
  }
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(RenderWindowTest, NoDisplayFailsWithAClearMessage) {
  // SDL has no driver of this name, so opening fails even on a machine with a display.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  LogCapture log;
  std::string error;
  auto backend = CreateWindowBackend(640, 360, "Kelvora", &error);
  // A failure is reported three ways: a null backend, a text for the caller and an error in the
  // log.
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open a window"));
}

TEST_F(RenderWindowTest, SystemEventsReachInput) {
  // The dummy driver needs no display, which lets the test run on a machine without a screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto backend = CreateWindowBackend(640, 360, "Kelvora", &error);
  if (!backend) GTEST_SKIP() << "no dummy video driver: " << error;
  EXPECT_EQ(backend->width(), 640);
  EXPECT_FLOAT_EQ(Input::ScreenHeight(), 360);
  // Typed text is read only while a field wants it.
  EXPECT_FALSE(SDL_IsTextInputActive());
  Input::WantTextInput(true);
  // SDL's own state is checked after polling, since the backend must have passed the wish on by
  // then.
  EXPECT_TRUE(backend->PollEvents());
  EXPECT_TRUE(SDL_IsTextInputActive());

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 60;  // from the top: 300 from the bottom
  // SDL copies the event into its queue, so the local variable need not outlive the call.
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // SDL keeps typed text in a small fixed array inside the event; the copy is bounded by its size
  // and ends with a zero byte.
  SDL_strlcpy(t.text.text, "ñ", sizeof(t.text.text));
  SDL_PushEvent(&t);
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&paste);
  EXPECT_TRUE(backend->PollEvents());
  // Polling gathers the events and BeginFrame() turns them into this frame's input, so the calls
  // must come in this order before anything is read.
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y from the top and Input from the bottom: 360 - 60 = 300.
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 300));
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_EQ(Input::TextTyped(), "ñ");
  EXPECT_TRUE(Input::GetKeyDown(Key::Paste));

  Input::WantTextInput(false);
  EXPECT_TRUE(backend->PollEvents());
  EXPECT_FALSE(SDL_IsTextInputActive());

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // False is the signal to stop the main loop; the polls above returned true.
  EXPECT_FALSE(backend->PollEvents());

  backend->BeginFrame(Color::Black());
  backend->EndFrame();
}

}  // namespace

// The browser build draws in software when WebGL itself runs on the processor; real graphics
// chips, named however their drivers name them, keep WebGL.
TEST(SoftwareRasterizer, TellsProcessorDriversFromGraphicsChips) {
  // Names beginning with ANGLE appear on both sides, so that prefix cannot decide. An empty name
  // counts as hardware.
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Google SwiftShader", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
      {"Apple GPU", false},
      {"Adreno (TM) 640", false},
      {"Mali-G78", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasterizer(c.name), c.software) << c.name;
}
