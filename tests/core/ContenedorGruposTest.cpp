// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ContenedorGrupos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/Resources.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/TempFolder.h"

using kelvora::ContenedorGrupos;
using kelvora::Grupo;

namespace {

// Checks the reader of level XML and then the level files that ship with the game. The first tests
// hand text straight to Parse and look at the values, the defaults and the error text. The Load
// test swaps the resource roots for a temporary folder; the base class's set-up points them back
// at the source tree for the next test. The last tests list the shipped files and hold them to the
// rules of a playable level, so a new or edited level file is checked here too.
class ContenedorGruposTest : public kelvora::testing::CoreTest {};

TEST_F(ContenedorGruposTest, ReadsEveryAttributeAndGroupInOrder) {
  std::string error;
  auto c = ContenedorGrupos::Parse(R"(<?xml version="1.0"?>
    <nivel objetivofacil="30" objetivonormal=" 40 " escenario="2" giroformas="1"
           movimientovertical="25" movimientopowerups="3" dificultadpuzle="2" minijuego="0">
      <grupos>
        <grupo><forma>Igual</forma><color>Igual</color><cantidad>3</cantidad><tamanno>5</tamanno>
               <objetoantes>Iman</objetoantes><objetodespues/></grupo>
        <grupo><forma>Gato</forma><color>Diferente</color><cantidad>2</cantidad><tamanno>1</tamanno>
               <objetoantes></objetoantes><objetodespues>Bomba</objetodespues></grupo>
      </grupos>
    </nivel>)", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->ObjetivoFacil, 30);
  // The attribute is written " 40 ": spaces around a number are ignored.
  EXPECT_EQ(c->ObjetivoNormal, 40);
  EXPECT_EQ(c->Escenario, 2);
  EXPECT_EQ(c->GiroFormas, 1);
  EXPECT_EQ(c->MovimientoVertical, 25);
  EXPECT_EQ(c->MovimientoPowerUps, 3);
  EXPECT_EQ(c->DificultadPuzle, 2);
  EXPECT_EQ(c->Minijuego, 0);
  ASSERT_EQ(c->Grupos.size(), 2u);
  EXPECT_EQ(c->Grupos[0].forma, "Igual");
  EXPECT_EQ(c->Grupos[0].tamanno, 5);
  EXPECT_EQ(c->Grupos[0].objetoantes, "Iman");
  // Written as a self-closed element, which reads as empty text just like an open and close pair
  // with nothing between.
  EXPECT_EQ(c->Grupos[0].objetodespues, "");
  EXPECT_EQ(c->Grupos[1].forma, "Gato");
  EXPECT_EQ(c->Grupos[1].objetodespues, "Bomba");
  // The sum of cantidad over the groups: 3 + 2.
  EXPECT_EQ(c->TotalOcurrencias(), 5);
}

TEST_F(ContenedorGruposTest, MissingPartsReadAsZeroOrEmptyAndUnknownWordsAreKept) {
  struct Case {
    const char* name;
    const char* xml;
    std::size_t grupos;
  };
  const std::vector<Case> cases = {
      {"root only", "<nivel/>", 0},
      {"empty group list", "<nivel objetivofacil='5'><grupos/></nivel>", 0},
      {"group without children", "<nivel><grupos><grupo/></grupos></nivel>", 1},
      {"empty numbers", "<nivel objetivofacil=''><grupos><grupo><cantidad/><tamanno> </tamanno></grupo></grupos></nivel>", 1},
      {"groups outside the list are not entries", "<nivel><grupo><cantidad>4</cantidad></grupo></nivel>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto nivel = ContenedorGrupos::Parse(c.xml, &error);
    ASSERT_TRUE(nivel) << error;
    EXPECT_EQ(nivel->Grupos.size(), c.grupos);
    // Only attributes that none of the cases sets are compared with zero; objetivofacil is 5 in
    // one of them.
    EXPECT_EQ(nivel->ObjetivoNormal, 0);
    EXPECT_EQ(nivel->Minijuego, 0);
    for (const Grupo& g : nivel->Grupos) {
      EXPECT_EQ(g.forma, "");
      EXPECT_EQ(g.cantidad, 0);
      EXPECT_EQ(g.tamanno, 0);
    }
  }
  // Words the game has no meaning for are kept as text and the unknown <extra> element is passed
  // over, so Parse does not vouch for the vocabulary. The shipped-level test below checks the
  // words.
  auto raro = ContenedorGrupos::Parse(
      "<nivel><grupos><grupo><forma>Dragon</forma><color>Azulito</color><cantidad>1</cantidad>"
      "<tamanno>7</tamanno><objetoantes>Cohete</objetoantes><extra>x</extra></grupo></grupos></nivel>");
  ASSERT_TRUE(raro);
  EXPECT_EQ(raro->Grupos[0].forma, "Dragon");
  EXPECT_EQ(raro->Grupos[0].tamanno, 7);
  EXPECT_EQ(raro->Grupos[0].objetoantes, "Cohete");
}

TEST_F(ContenedorGruposTest, TextThatIsNotALevelFileFailsWithAReason) {
  // The number that is too large, 99999999999, does not fit a 32-bit int. The binary case passes
  // its length of 10 because the text holds zero bytes: without it the string would end after 8.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not XML", "objetivofacil=10"},
      {"unclosed", "<nivel objetivofacil='10'><grupos>"},
      {"another root", "<level objetivofacil='10'/>"},
      {"word in a number attribute", "<nivel objetivofacil='diez'/>"},
      {"number too large", "<nivel objetivonormal='99999999999'/>"},
      {"fraction", "<nivel minijuego='1.5'/>"},
      {"word in a number element", "<nivel><grupos><grupo><cantidad>tres</cantidad></grupo></grupos></nivel>"},
      {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
  };
  for (const auto& [name, xml] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(ContenedorGrupos::Parse(xml, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ContenedorGruposTest, NegativeCountPlacesNothing) {
  kelvora::platform::LogCapture log;
  auto c = ContenedorGrupos::Parse(
      "<nivel><grupos><grupo><cantidad>-3</cantidad></grupo><grupo><cantidad>2</cantidad></grupo>"
      "</grupos></nivel>");
  ASSERT_TRUE(c);
  // The count is raised from -3 to 0 rather than refused, so the total is 0 + 2 and not -1.
  EXPECT_EQ(c->Grupos[0].cantidad, 0);
  EXPECT_EQ(c->TotalOcurrencias(), 2);
  EXPECT_TRUE(log.Contains("negative cantidad"));
}

// Load returns nothing in both cases, and only the error text tells them apart: empty for a
// missing file, a reason with the resource's name for a broken one. A caller must look at both.
TEST_F(ContenedorGruposTest, LoadTellsAMissingFileFromABrokenOne) {
  kelvora::testing::TempFolder dir;
  std::filesystem::create_directories(dir / "XML");
  // The temporary stream closes at the end of the statement, so the file is complete before Load
  // opens it.
  std::ofstream(dir / "XML" / "level-8-1.xml") << "<nivel objetivofacil='3'/>";
  std::ofstream(dir / "XML" / "level-8-2.xml") << "<nivel objetivofacil='3'>";
  // With the other roots gone, only the temporary folder can answer for level 8-1, 8-2 or 8-9.
  kelvora::platform::Resources::ClearRoots();
  kelvora::platform::Resources::AddRoot(dir.Path());

  // Starts non-empty to show that a successful Load clears what an earlier call left.
  std::string error = "stale";
  auto ok = ContenedorGrupos::Load("8-1", &error);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->ObjetivoFacil, 3);
  EXPECT_TRUE(error.empty());

  EXPECT_FALSE(ContenedorGrupos::Load("8-9", &error));
  EXPECT_TRUE(error.empty());

  EXPECT_FALSE(ContenedorGrupos::Load("8-2", &error));
  EXPECT_NE(error.find("XML/level-8-2"), std::string::npos) << error;

  // An id that climbs out of the folder counts as a missing file. The error still held the text
  // about 8-2, so its being empty shows that this call cleared it.
  EXPECT_FALSE(ContenedorGrupos::Load("../../etc/passwd", &error));
  EXPECT_TRUE(error.empty());
}

// ---- The shipped level files ----

constexpr int kUltimoEstado[6] = {4, 5, 6, 5, 5, 5};

// The directory is read in no fixed order, so callers must not rely on the order of the ids.
std::vector<std::string> ShippedIds() {
  std::vector<std::string> ids;
  for (auto& entry : std::filesystem::directory_iterator(kelvora::testing::SourceDir() / "XML")) {
    const std::string name = entry.path().filename().string();
    // 10 is the 6 characters of "level-" plus the 4 of ".xml": "level-1-mj.xml" has 14, which
    // leaves the 4 of "1-mj".
    if (name.rfind("level-", 0) == 0 && entry.path().extension() == ".xml")
      ids.push_back(name.substr(6, name.size() - 10));
  }
  return ids;
}

TEST_F(ContenedorGruposTest, EveryWitchHasALevelPerPlayableStateAndOneMinigame) {
  std::set<std::string> expected;
  for (int w = 1; w <= 6; ++w) {
    // The last state has no level of its own, hence `<`: the first witch's value is 4, so she has
    // 1-1, 1-2 and 1-3. Over the six witches that makes 24 levels and 6 minigames.
    for (int s = 1; s < kUltimoEstado[w - 1]; ++s) expected.insert(std::to_string(w) + "-" + std::to_string(s));
    expected.insert(std::to_string(w) + "-mj");
  }
  const auto ids = ShippedIds();
  // Comparing whole sets reports a surplus file as well as a missing one.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), expected);
}

TEST_F(ContenedorGruposTest, EveryShippedLevelFileIsAPlayableLevel) {
  const std::set<std::string> hazards = {"Gato", "Pajaro", "Bruja"};
  const std::set<std::string> objects = {"",         "Gigante", "Iman",        "Diminuto",
                                         "Bomba",    "Pociones", "Barrera",    "BarreraIman",
                                         "PocionesBarrera"};
  const std::set<int> sizes = {1, 3, 5, 10, 20};
  for (const std::string& id : ShippedIds()) {
    SCOPED_TRACE(id);
    std::string error;
    auto c = ContenedorGrupos::Load(id, &error);
    ASSERT_TRUE(c) << error;
    const bool minigame = id.size() > 3 && id.substr(id.size() - 3) == "-mj";
    // A minigame file is held only to its minigame number; the objectives and groups are not
    // checked for it.
    if (minigame) {
      EXPECT_GE(c->Minijuego, 1);
      EXPECT_LE(c->Minijuego, 3);
      continue;
    }
    EXPECT_EQ(c->Minijuego, 0);
    EXPECT_GT(c->ObjetivoFacil, 0);
    EXPECT_GT(c->ObjetivoNormal, 0);
    EXPECT_GE(c->DificultadPuzle, 1);  // the tile exercise cuts into 2 x difficulty pieces
    EXPECT_LE(c->DificultadPuzle, 3);
    EXPECT_GE(c->MovimientoVertical, 0);
    EXPECT_LE(c->MovimientoVertical, 100);
    int points = 0;
    for (const Grupo& g : c->Grupos) {
      EXPECT_GT(g.cantidad, 0);
      EXPECT_TRUE(objects.count(g.objetoantes)) << g.objetoantes;
      EXPECT_TRUE(objects.count(g.objetodespues)) << g.objetodespues;
      // Hazards skip the shape, size and points checks, but their count and objects were checked
      // above.
      if (hazards.count(g.forma)) continue;
      EXPECT_TRUE(g.forma == "Igual" || g.forma == "Diferente" || g.forma == "Estrella") << g.forma;
      EXPECT_TRUE(sizes.count(g.tamanno)) << g.tamanno;
      if (g.forma == "Estrella") {
        EXPECT_NE(g.color, "Igual") << "stars must fly to the star frame";
      }
      // Only groups with both shape and colour "Igual" score. A size of 2 or more counts double: 3
      // pieces of size 5 give 3 x (5 + 5) = 30, while 3 of size 1 give 3.
      if (g.forma == "Igual" && g.color == "Igual") points += g.cantidad * (g.tamanno + (g.tamanno >= 2 ? g.tamanno : 0));
    }
    // Both objectives can be reached in one pass.
    EXPECT_LE(c->ObjetivoFacil, points);
    EXPECT_LE(c->ObjetivoNormal, points);
  }
}

TEST_F(ContenedorGruposTest, FirstLevelsAreForgiving) {
  for (const char* id : {"1-1", "1-2"}) {
    SCOPED_TRACE(id);
    auto c = ContenedorGrupos::Load(id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->MovimientoVertical, 0);
    int correct = 0, costly = 0;  // stars cost nothing
    for (const Grupo& g : c->Grupos) {
      if (g.forma == "Estrella") continue;
      (g.forma == "Igual" && g.color == "Igual" ? correct : costly) += g.cantidad;
      EXPECT_NE(g.forma, "Bruja");
      EXPECT_NE(g.forma, "Pajaro");
    }
    // Strictly more than twice: with 5 costly pieces, 10 correct ones fail and 11 pass.
    EXPECT_GT(correct, 2 * costly);
  }
}

}  // namespace
