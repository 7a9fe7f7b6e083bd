// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/DefinicionesJuego.h"
#include "core/IdiomasVoz.h"
#include "language/FrasesVoz.h"
#include "language/LocalizationManager.h"
#include "platform/services/Resources.h"
#include "tests/language/StringsFixture.h"

namespace kelvora {
namespace {

// Indexes the phrases by clip. If a clip comes twice the later text wins, and looking up an absent
// clip with at() throws, which fails the test.
std::map<std::string, std::string> PorClip(const std::vector<FraseVoz>& frases) {
  std::map<std::string, std::string> out;
  for (const FraseVoz& f : frases) out[f.clip] = f.texto;
  return out;
}

TEST(FrasesVoz, EveryPictureIsSaidAsItsCaptionReadsInEachVoice) {
  platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
  LocalizationManager::Reset();
  LocalizationManager::Load("XML/cadenas");
  std::vector<std::string> faltan;
  const auto dicho = PorClip(FrasesVozDichas(&faltan));
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(faltan.empty()) << faltan.front();

  // Where caption and voice once named a thing differently, and a form with no caption.
  const std::map<std::string, std::string> casos = {
      {"voz/en/forma-elipse", "Oval"},       {"voz/en/forma-rombo", "Diamond"},
      {"voz/en/forma-trapecio", "Trapezoid"}, {"voz/en/animal-mariquita", "Ladybug"},
      {"voz/es/forma-elipse", "Elipse"},     {"voz/ca/numero-1", "Un"},
      {"voz/ca/color-rojo-f", "vermella"},
  };
  for (const auto& [clip, palabras] : casos) EXPECT_EQ(dicho.at(clip), palabras) << clip;

  // Goes through the tables themselves, so a new shape, number or animal is checked without
  // touching this test. Position i in _clips must belong to the same language as position i in
  // kCodigosVoz.
  for (const auto& tabla : {DefinicionesJuego::Formas(), DefinicionesJuego::Numeros(), DefinicionesJuego::Animales()})
    for (const ShapeDefinition& d : tabla)
      for (int i = 0; i < kIdiomasVoz; ++i) {
        const std::string idioma(kCodigosVoz[static_cast<std::size_t>(i)]);
        EXPECT_EQ(dicho.at(d._clips[i]), LocalizationManager::Localize(d._name, idioma)) << d._clips[i];
      }
  // Covers the plain colour words; the feminine form is checked by the "vermella" case above.
  for (const ColorDefinition& c : DefinicionesJuego::Colores())
    for (int i = 0; i < kIdiomasVoz; ++i)
      EXPECT_EQ(dicho.at(c._clips[i]), LocalizationManager::Localize(c.nombre, std::string(kCodigosVoz[i])));
  // Drops the real strings so that they do not carry over into tests that load their own.
  LocalizationManager::Reset();
}

class FrasesVozSinLeyenda : public testing::StringsFixture {};

TEST_F(FrasesVozSinLeyenda, AWordWithoutItsCaptionIsReportedNotSaidInSpanish) {
  // Only the square has a caption, so every other word lacks its translations.
  WriteStrings(R"(<Cadena es="Cuadrado" en="Square" ca="Quadrat"/>)");
  LocalizationManager::Load("XML/cadenas");
  std::vector<std::string> faltan;
  const auto dicho = PorClip(FrasesVozDichas(&faltan));
  EXPECT_EQ(dicho.at("voz/en/forma-cuadrado"), "Square");
  EXPECT_EQ(dicho.at("voz/es/forma-cuadrado"), "Cuadrado");
  // The clip still has its entry, with empty text; had it been left out, at() would throw.
  EXPECT_EQ(dicho.at("voz/en/forma-circulo"), "") << "an English voice must not speak the Spanish key";
  EXPECT_NE(std::find(faltan.begin(), faltan.end(), "Círculo (en)"), faltan.end());
  // The Spanish text is the key itself, so a missing caption leaves Spanish complete and only the
  // other voices are reported.
  EXPECT_EQ(std::find(faltan.begin(), faltan.end(), "Círculo (es)"), faltan.end());
}

}  // namespace
}  // namespace kelvora
