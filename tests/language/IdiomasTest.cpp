// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/IdiomasVoz.h"
#include "language/Idiomas.h"
#include "language/LocalizationManager.h"

namespace kelvora {
namespace {

TEST(Idiomas, EverySystemLocaleOfTheSixteenLanguagesChoosesItsLanguage) {
  struct Caso {
    const char* locale;
    const char* codigo;
  };
  // The rows mix "_" and "-" as separators, encodings after "." and modifiers after "@", so a
  // suffix must not hide the language: "de_AT@euro" still gives "de".
  const std::vector<Caso> casos = {
      {"es_ES.UTF-8", "es"}, {"es_MX", "es"},       {"en_US.UTF-8", "en"}, {"en_GB", "en"},
      {"it_IT", "it"},       {"fr_FR.UTF-8", "fr"}, {"fr_CA", "fr"},       {"ru_RU.UTF-8", "ru"},
      {"de_DE", "de"},       {"de_AT@euro", "de"},  {"sv_SE", "sv"},       {"pt_PT", "pt"},
      {"pt_BR.UTF-8", "pt"}, {"no_NO", "no"},       {"nb_NO.UTF-8", "no"}, {"nn_NO", "no"},
      {"fi_FI", "fi"},       {"da_DK", "da"},       {"ko_KR.UTF-8", "ko"}, {"ja_JP.UTF-8", "jp"},
      {"ca_ES", "ca"},       {"ca_ES@valencia", "ca"},
      // Chinese: simplified unless the region or the script is a traditional one.
      {"zh", "cs"},          {"zh_CN.UTF-8", "cs"}, {"zh_SG", "cs"},       {"zh-Hans", "cs"},
      {"zh_TW.UTF-8", "ct"}, {"zh_HK", "ct"},       {"zh_MO", "ct"},       {"zh-Hant", "ct"},
      {"zh_Hant_SG", "ct"},  {"zh-Hant-HK", "ct"},
      // Languages the game does not speak, and no locale at all. Czech ("cs") is one of them:
      // the game's "cs" is Chinese in simplified characters.
      {"cs_CZ.UTF-8", "en"}, {"eu_ES", "en"},       {"pl_PL", "en"},       {"C", "en"},
      {"POSIX", "en"},       {"", "en"},
      // Case does not matter.
      {"PT_br", "pt"},       {"ZH_tw", "ct"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(Idiomas::DesdeLocale(c.locale), c.codigo);
  }
  // With language and region handed over apart, the answers match the joined form: "zh" with "HK"
  // gives "ct" like "zh_HK", and an empty region gives "cs" like plain "zh".
  EXPECT_EQ(Idiomas::DesdeSistema("zh", "HK"), "ct");
  EXPECT_EQ(Idiomas::DesdeSistema("zh", ""), "cs");
  EXPECT_EQ(Idiomas::DesdeSistema("nn", "NO"), "no");
  EXPECT_EQ(Idiomas::DesdeSistema("ja", ""), "jp");
  EXPECT_EQ(Idiomas::DesdeSistema("zh", "HANT_TW"), "ct");  // the device's form of zh_Hant_TW
  EXPECT_EQ(Idiomas::DesdeSistema("", ""), "en");
}

TEST(Idiomas, TheTableIsTheStoresLanguageListWithAFontAndAVoiceEach) {
  std::vector<std::string> codigos;
  for (const Idioma& i : Idiomas::Todos()) codigos.emplace_back(i.codigo);
  // The key language goes in front because AvailableLanguages leaves it out. Comparing vectors
  // checks the order as well as the contents.
  std::vector<std::string> tienda = {LocalizationManager::KeyLanguage};
  for (const std::string& c : LocalizationManager::AvailableLanguages()) tienda.push_back(c);
  EXPECT_EQ(codigos, tienda);
  EXPECT_EQ(codigos, (std::vector<std::string>{"es", "en", "it", "fr", "ru", "de", "sv", "pt", "no", "fi", "da",
                                               "cs", "ct", "ko", "jp", "ca"}));

  std::set<std::string> nombres;
  for (const Idioma& i : Idiomas::Todos()) {
    SCOPED_TRACE(std::string(i.codigo));
    // insert returns false in its second member when the name is already in the set.
    EXPECT_TRUE(nombres.insert(std::string(i.nombre)).second) << "two languages share a name";
    EXPECT_NE(i.fuente.find(":lang="), std::string_view::npos) << "the font names no script";
    EXPECT_EQ(i.voz, IndiceVoz(i.codigo));
    EXPECT_TRUE(LocalizationManager::IsLanguageCode(i.codigo));
  }
  EXPECT_EQ(Idiomas::Buscar("xx"), nullptr);
  EXPECT_FALSE(LocalizationManager::IsLanguageCode("cz"));
}

TEST(Idiomas, RichTextsFallBackToEnglishOnlyForScriptsTheirFontLacks) {
  const std::set<std::string> otrasEscrituras = {"ru", "cs", "ct", "ko", "jp"};
  for (const Idioma& i : Idiomas::Todos()) {
    SCOPED_TRACE(std::string(i.codigo));
    LocalizationManager::SetLanguage(i.codigo);
    // For "ru" the expected answer is "en", for "sv" it is "sv" itself.
    EXPECT_EQ(LocalizationManager::RichTextLanguage(),
              otrasEscrituras.contains(std::string(i.codigo)) ? "en" : std::string(i.codigo));
  }
  LocalizationManager::Reset();
}

}  // namespace
}  // namespace kelvora
