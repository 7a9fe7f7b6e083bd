// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NivelId.h"

namespace kelvora {
namespace {

// Checks level ids in both directions: valid texts must parse to the expected id and print back
// unchanged, while bad texts must give no id and an error naming both the reason and the text.
TEST(NivelId, ReadsAndWritesTheIdsOfTheLevelFiles) {
  struct Caso {
    const char* texto;
    NivelId id;
  };
  const std::vector<Caso> casos = {
      {"1-1", NivelId::Nivel(1, 1)}, {"6-9", NivelId::Nivel(6, 9)}, {"3-4", NivelId::Nivel(3, 4)},
      {"2-mj", NivelId::Minijuego(2)}, {"6-mj", NivelId::Minijuego(6)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    std::optional<NivelId> leido = NivelId::Parse(c.texto);
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, c.id);
    EXPECT_EQ(leido->Texto(), c.texto);
  }
}

TEST(NivelId, RefusesWhatNamesNoLevelAndSaysWhy) {
  struct Caso {
    const char* texto;
    const char* porque;
  };
  // Rows sit just outside the accepted ranges, witch 1 to 6 and state 1 to 9 or lowercase "mj".
  // The dash is looked for first, then the witch, so "-1" fails on its empty witch.
  const std::vector<Caso> casos = {
      {"", "has no '-'"},         {"11", "has no '-'"},          {"0-1", "no witch"},
      {"7-1", "no witch"},        {"x-1", "no witch"},           {"-1", "no witch"},
      {"1-0", "no state"},        {"1-10", "no state"},          {"1-", "no state"},
      {"1-MJ", "no state"},       {"1-1x", "no state"},          {" 1-1", "no witch"},
      {"1-+1", "no state"},       {"99999999999-1", "no witch"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    std::string error;
    EXPECT_FALSE(NivelId::Parse(c.texto, &error));
    EXPECT_NE(error.find(c.porque), std::string::npos) << error;
    // The quotes matter for the empty text, which any message would otherwise contain.
    EXPECT_NE(error.find(std::string("\"") + c.texto + "\""), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kelvora
