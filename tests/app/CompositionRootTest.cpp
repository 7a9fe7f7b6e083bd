// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "platform/services/Preferences.h"

namespace kelvora {
namespace {

// A new install takes the device's language: the locale as the system gives it, through the
// device, the language table and the saved-data store, wired by the composition root.
TEST(CompositionRoot, ANewInstallSpeaksTheLanguageOfTheSystemLocale) {
  struct Caso {
    const char* lang;
    const char* idioma;
  };
  const std::vector<Caso> casos = {
      {"es_ES.UTF-8", "es"}, {"pt_BR.UTF-8", "pt"}, {"nb_NO.UTF-8", "no"}, {"nn_NO", "no"},
      {"zh_TW.UTF-8", "ct"}, {"zh_HK", "ct"},       {"zh_Hant_TW", "ct"},  {"zh_CN.UTF-8", "cs"},
      {"ja_JP.UTF-8", "jp"}, {"ko_KR", "ko"},       {"ca_ES", "ca"},       {"cs_CZ.UTF-8", "en"},
  };
  for (const char* otra : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(otra);
  ConnectLayers();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lang);
    setenv("LANG", c.lang, 1);
    platform::Preferences::OpenAt(":memory:");
    EXPECT_EQ(DataManager::GetIdioma(), c.idioma);
  }
  DisconnectLayers();
  unsetenv("LANG");
  platform::Preferences::OpenAt(":memory:");
}

}  // namespace
}  // namespace kelvora
