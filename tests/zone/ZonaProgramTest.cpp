// SPDX-License-Identifier: GPL-3.0-or-later
// The real program plays each zone scene from a fresh data folder and prints its one JSON line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace {

// Runs the built binary once per row and checks its exit status and the JSON it prints; each row
// pairs a scene with the kind passed on the command line.
struct Corrida {
  const char* escena;
  int tipo;
};

TEST(ZonaProgram, EachKindAutoplayedFromAFreshDataFolderCompletesAndPrintsOneLine) {
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  ASSERT_TRUE(std::filesystem::exists(exe));
  for (Corrida c : {Corrida{"Didactico", 1}, Corrida{"Didactico2", 2}, Corrida{"Didactico2", 3}, Corrida{"Didactico2", 4},
                    Corrida{"Didactico3", 3}, Corrida{"Didactico3", 4}, Corrida{"Didactico3", 5}, Corrida{"ZonaDidactica", 0}}) {
    SCOPED_TRACE(std::string(c.escena) + " kind " + std::to_string(c.tipo));
    std::string args = std::string("--headless --scene ") + c.escena + " --autoplay";
    // Kind 0 stands for no kind: the hub row sends no --kind, and its JSON kind is not checked.
    if (c.tipo) args += " --kind " + std::to_string(c.tipo);
    int estado = -1;
    const std::string out = kelvora::test_support::KelvoraOutput(args, &estado);
    EXPECT_EQ(estado, 0);
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // With exceptions off, bad output becomes a discarded value, so the assertion below can print
    // the text.
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j.value("scene", ""), c.escena);
    if (c.tipo) {
      EXPECT_EQ(j.value("kind", 0), c.tipo);
    }
    EXPECT_EQ(j.value("result", ""), "completed") << out;
    // The default -1 makes a missing field fail, while a run with 0 errors passes.
    EXPECT_GE(j.value("errors", -1), 0);
    EXPECT_GT(j.value("frames", 0), 0);
  }
}

}  // namespace
