// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DefinicionesJuego.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "platform/services/Resources.h"
#include "tests/core/CoreTestSupport.h"

using kelvora::DefinicionesJuego;
using kelvora::ShapeDefinition;
using kelvora::platform::Resources;

namespace {

// Checks the fixed tables of shapes, animals, numbers, colours, pieces and spoken phrases against
// each other and against the picture files. The tables refer to pictures and voice clips by plain
// strings, so the compiler would accept a misspelt one. Pictures are resolved and parsed; clips
// are first collected from the phrases into a set, in which the tables' clip names are then looked
// up. The fixture adds nothing to the shared set-up.
class DefinicionesJuegoTest : public kelvora::testing::CoreTest {};

// The picture resolves under the resource roots and is an SVG document with a size.
void ExpectPicture(const std::string& name) {
  // A failed ASSERT leaves only this helper, so the calling loops go on to the next picture; the
  // trace tells which one failed.
  SCOPED_TRACE(name);
  auto path = Resources::ResolvePicture(name);
  ASSERT_TRUE(path);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path->c_str()));
  EXPECT_STREQ(doc.document_element().name(), "svg");
  // A missing width attribute reads as 0 and fails here as well.
  EXPECT_GT(doc.document_element().attribute("width").as_double(), 0);
}

TEST_F(DefinicionesJuegoTest, TablesHaveTheSizesTheGameDrawsFrom) {
  EXPECT_EQ(DefinicionesJuego::Formas().size(), 8u);
  EXPECT_EQ(DefinicionesJuego::Animales().size(), 8u);
  EXPECT_EQ(DefinicionesJuego::Numeros().size(), 5u);
  EXPECT_EQ(DefinicionesJuego::Colores().size(), 8u);
  // Eight shapes cut into k pieces each: 8 * 2 = 16, 8 * 4 = 32 and 8 * 6 = 48.
  EXPECT_EQ(DefinicionesJuego::Piezas(2).size(), 16u);
  EXPECT_EQ(DefinicionesJuego::Piezas(4).size(), 32u);
  EXPECT_EQ(DefinicionesJuego::Piezas(6).size(), 48u);
  // The position matters too: drawing a target leaves out index 4, which therefore has to stay the
  // rectangle.
  EXPECT_EQ(DefinicionesJuego::Formas()[4]._name, "Rectángulo");
  // Pieces are laid out shape by shape. Index 3 + 4 * 7 = 31 is the fourth piece of the eighth
  // shape, the last of 32, and its name counts pieces from 0.
  EXPECT_EQ(DefinicionesJuego::Piezas(4)[3 + 4 * 7], "piezas/pentagono-4-3");
}

TEST_F(DefinicionesJuegoTest, EveryPictureExistsAndEveryPieceWasCut) {
  for (const auto& table : {DefinicionesJuego::Formas(), DefinicionesJuego::Animales(), DefinicionesJuego::Numeros()})
    for (const ShapeDefinition& d : table) ExpectPicture(d._sprite);
  for (int k : {2, 4, 6})
    for (const std::string& piece : DefinicionesJuego::Piezas(k)) ExpectPicture(piece);
}

TEST_F(DefinicionesJuegoTest, EveryNameAndClipSlotIsFilledAndEveryClipHasWords) {
  std::set<std::string> spoken;
  for (const auto& f : DefinicionesJuego::FrasesVoz()) {
    // Comparing the two results for inequality acts as an exclusive or: both filled fails, and so
    // does both empty.
    EXPECT_NE(f.clave.empty(), f.texto.empty()) << f.clip << ": a caption to say or words, one of them";
    EXPECT_TRUE(spoken.insert(f.clip).second) << "twice: " << f.clip;
    // The slashes make the code match a whole folder name, so "es" is not found inside a longer
    // word.
    EXPECT_NE(f.clip.find("/" + f.idioma + "/"), std::string::npos) << f.clip;
  }
  // One set serves all the tables, so a colour may not share its name with a shape, an animal or a
  // number either.
  std::set<std::string> names;
  for (const auto& table : {DefinicionesJuego::Formas(), DefinicionesJuego::Animales(), DefinicionesJuego::Numeros()})
    for (const ShapeDefinition& d : table) {
      EXPECT_TRUE(names.insert(d._name).second) << d._name;
      for (const std::string& clip : d._clips) EXPECT_TRUE(spoken.count(clip)) << clip;
    }
  for (const auto& c : DefinicionesJuego::Colores()) {
    EXPECT_EQ(c.nombre, c._name);
    EXPECT_TRUE(names.insert(c.nombre).second) << c.nombre;
    for (const std::string& clip : c._clips) EXPECT_TRUE(spoken.count(clip)) << clip;
    for (const std::string& clip : c._femaleClips) {
      // A feminine slot may stay empty, unlike one in _clips, where an empty name would fail the
      // lookup.
      if (!clip.empty()) {
        EXPECT_TRUE(spoken.count(clip)) << clip;
      }
    }
  }
  // Spanish and Catalan say "la elipse" / "l'el·lipse": the colour after it is feminine.
  EXPECT_TRUE(DefinicionesJuego::Formas()[3]._female[1]);
  EXPECT_FALSE(DefinicionesJuego::Formas()[3]._female[0]);
  EXPECT_EQ(DefinicionesJuego::Colores()[0]._femaleClips[1], "voz/es/color-rojo-f");
}

TEST_F(DefinicionesJuegoTest, GameColoursAreFarApart) {
  const auto colores = DefinicionesJuego::Colores();
  // The weights add up to 1, so black gives 0 and white gives 1.
  auto luma = [](const kelvora::platform::Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
  double minLuma = 1, maxLuma = 0;
  for (std::size_t i = 0; i < colores.size(); ++i) {
    const auto& a = colores[i]._color;
    EXPECT_EQ(a.a, 1.f);
    minLuma = std::min(minLuma, luma(a));
    maxLuma = std::max(maxLuma, luma(a));
    // Starting at i + 1 compares each pair once, 28 pairs for eight colours.
    for (std::size_t j = i + 1; j < colores.size(); ++j) {
      const auto& b = colores[j]._color;
      const double d = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
      EXPECT_GT(d, 0.25) << colores[i].nombre << " vs " << colores[j].nombre;
    }
  }
  // Brightness is judged over the whole table, not per pair: two colours may be equally bright as
  // long as their distance keeps them apart.
  EXPECT_GT(maxLuma - minLuma, 0.5);
}

}  // namespace
