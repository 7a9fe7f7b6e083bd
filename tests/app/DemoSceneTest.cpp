// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up path end to end: the same engine systems the game runs with, a scene,
// and a scripted touch that reaches a world object through the camera and physics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/DemoScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

using namespace kelvora;
using namespace kelvora::platform;

// Sends a touch through the whole chain inside this process: fed input, an engine step, camera and
// physics, then the shape's colour and sound. The Program tests further down run the built
// executable instead and judge it by its exit status, its output and the files it writes.
TEST(DemoScene, TouchingAShapeChangesItsColourAndPlaysTheChime) {
  // Input is shared by the whole process, so touches left by an earlier test are cleared first.
  Input::Reset();
  Engine engine;
  ConfigureResources();
  InstallEngineSystems(engine, std::make_unique<NullBackend>(1920, 1080), true);
  RegisterDemoScene(engine);
  engine.LoadSceneNow("Demo");
  engine.Step(1.f / 60);

  Object* shape = Object::Find("Forma0");
  ASSERT_NE(shape, nullptr);
  auto* sprite = shape->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->color(), Palette::Game(0));

  // The touch point comes from the camera, so the test holds wherever the scene places the shape.
  Vector2 screen = Camera::Main()->WorldToScreen(shape->transform().position());
  Input::FeedTouch(0, TouchPhase::Began, screen);
  // Began and Ended each get a step of their own, so the engine sees the press and the release in
  // different frames.
  engine.Step(1.f / 60);
  Input::FeedTouch(0, TouchPhase::Ended, screen);
  engine.Step(1.f / 60);

  EXPECT_EQ(sprite->color(), Palette::Game(1));
  // The cast gives null for any other backend; this one counts plays, so the chime can be checked
  // without sound.
  auto* audio = dynamic_cast<NullAudioBackend*>(&AudioSystem::Find()->backend());
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->CountPlays("demo-chime"), 1);

  // A touch on the empty sky reaches nothing.
  Input::FeedTouch(0, TouchPhase::Began, {5, 5});
  engine.Step(1.f / 60);
  Input::FeedTouch(0, TouchPhase::Ended, {5, 5});
  engine.Step(1.f / 60);
  // The count adds up over the test, so 1 still means the second touch played nothing.
  EXPECT_EQ(audio->CountPlays("demo-chime"), 1);
}

TEST(Program, RunsHeadlessAndRejectsBadFlags) {
  std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  ASSERT_TRUE(std::filesystem::exists(exe));
  const kelvora::testing::TempFolder scratch;
  const std::string png = (scratch / "program-test.png").string();
  std::string ok = exe + " --headless --scene Demo --frames 10 --screenshot " + png + " 2>/dev/null";
  EXPECT_EQ(std::system(ok.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(png));
  std::string bad = exe + " --frames nope >/dev/null 2>&1";
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code. The program
  // answers 2 to a bad flag value, scene or level, and 1 when the data folder holds no game or an
  // output file can't be written.
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
  std::string unknown = exe + " --headless --scene Nowhere >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(unknown.c_str())), 2);
}

TEST(Program, AutoplaysALevelToItsEndAndPrintsItsResult) {
  std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  // Starts at a value that can't pass, so a status left unset fails the check.
  int status = -1;
  const std::string out =
      kelvora::test_support::KelvoraOutput("--headless --scene Gameplay --level 1-1 --mode F --autoplay", &status);
  EXPECT_EQ(status, 0);
  // One JSON line, and the level reached its end.
  EXPECT_NE(out.find("\"level\":\"1-1\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"mode\":\"F\""), std::string::npos) << out;
  // Either result will do: the test asks that autoplay reaches an end, not that it wins.
  EXPECT_TRUE(out.find("\"result\":\"ended\"") != std::string::npos ||
              out.find("\"result\":\"completed\"") != std::string::npos)
      << out;
  for (const char* k : {"\"points\":", "\"stars\":", "\"penalties\":", "\"frames\":"})
    EXPECT_NE(out.find(k), std::string::npos) << k;
  std::string bad = exe + " --headless --scene Gameplay --level 9-9 --autoplay >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

TEST(Program, SaysItsVersionAndRefusesADataFolderWithoutTheGame) {
  std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  FILE* p = popen((exe + " --version").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[128] = {};
  std::string out = fgets(buf, sizeof buf, p) ? buf : "";
  // Closed before the assertions on the text, since a failed ASSERT leaves the test and would skip
  // it.
  EXPECT_EQ(pclose(p), 0);
  // The version and the Git commit the build came from (this test runs in a checkout).
  const std::string head = std::string("kelvora ") + KELVORA_VERSION + " (revision ";
  ASSERT_EQ(out.rfind(head, 0), 0u) << out;
  // What remains is the revision with its tail, such as "0123456789ab+)" and a newline. Dropping
  // two characters and then the optional plus leaves the 12 hex digits.
  std::string revision = out.substr(head.size());
  ASSERT_TRUE(revision.ends_with(")\n")) << out;
  revision.resize(revision.size() - 2);
  if (revision.ends_with("+")) revision.pop_back();  // built with changes in the tree
  EXPECT_EQ(revision.size(), 12u) << out;
  EXPECT_EQ(revision.find_first_not_of("0123456789abcdef"), std::string::npos) << out;
  // A data folder given by hand that holds no game is an error, not a silent fallback.
  const kelvora::testing::TempFolder empty;
  std::string cmd = exe + " --headless --frames 1 --data-dir " + empty.String() + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
}

TEST(Program, WritesTheTouchAreasOfTheLastFrame) {
  std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const kelvora::testing::TempFolder dir;
  const std::string json = (dir / "areas.json").string();
  // Pointing the data folder into the scratch folder keeps this run apart from the saved progress
  // of whoever runs the tests.
  std::string cmd = "KELVORA_DATA_DIR=" + (dir / "data").string() + " " + exe +
                    " --headless --scene Gameplay --level 1-1 --frames 20 --size 1024x768 --touch-areas " + json +
                    " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream f(json);
  // With exceptions off, a missing or broken file gives a discarded value, which is no array, so
  // the next line fails with a message instead of a throw.
  nlohmann::json areas = nlohmann::json::parse(f, nullptr, false);
  ASSERT_TRUE(areas.is_array()) << "not a JSON array";
  std::set<std::string> names;
  for (const auto& a : areas) {
    names.insert(a.at("name").get<std::string>());
    const double x = a.at("x"), y = a.at("y"), w = a.at("w"), h = a.at("h");
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // Areas are in pixels of the 1024x768 window; the extra 0.01 absorbs rounding at the right and
    // bottom edges.
    EXPECT_LE(x + w, 1024.01);
    EXPECT_LE(y + h, 768.01);
  }
  // The play buttons; the steering (a finger anywhere) is no area.
  EXPECT_EQ(names, (std::set<std::string>{"BotonAtras", "BotonPausa", "BotonRepetir"}));

  // The folder "no" is never made, so the file can't be opened, and the run must report that in
  // its exit code.
  std::string unwritable = exe + " --headless --scene Demo --frames 2 --touch-areas " + (dir / "no" / "x.json").string() +
                           " >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(unwritable.c_str())), 1);
}
