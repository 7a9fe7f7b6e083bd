// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Base64.h"
#include "platform/base/Hash.h"
#include "platform/base/Log.h"
#include "platform/scene/Random.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteSettings.h"
#include "tests/core/CoreTestSupport.h"

using kelvora::DataManager;
using kelvora::platform::LogCapture;
using kelvora::platform::Preferences;

namespace {

// Checks the store of saved values through its getters and setters and, beside them, through the
// raw preference keys they write. A value lies under its own key next to a companion key ending in
// CK. Companion recomputes that check from the value's text and the install key under "Juego", so
// the expected string does not come from the code under test. It reads the install key when called
// and is therefore right only once that key is stored. Preferences and the notification counter
// carry over within a test, so loops over cases empty the store and reset the counter where they
// count.
std::string Companion(const std::string& valueText) {
  auto d = kelvora::platform::Hash::Sha1(valueText + Preferences::GetString("Juego", ""));
  return kelvora::platform::Base64::Encode(
      std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

class DataManagerTest : public kelvora::testing::CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The callback gets no arguments, so the counter tells how often progress was reported, not
    // which value changed.
    DataManager::ProgresoCambiado.Connect([this] { ++notifications; });
  }
  // A new fixture is built for each test, so this starts at zero; a loop inside a test must reset
  // it by hand.
  int notifications = 0;
};

TEST_F(DataManagerTest, FirstReadReturnsTheDefaultAndStoresItWithAValidCompanion) {
  EXPECT_FALSE(Preferences::HasKey("Juego"));
  // This one read writes three keys: the install key, the value and its companion. The absence of
  // "Juego" has to be checked before it, because this call creates that key.
  EXPECT_EQ(DataManager::GetEstadoBruja(1), 1);
  EXPECT_TRUE(Preferences::HasKey("Juego"));
  EXPECT_TRUE(Preferences::HasKey("EstadoBruja1"));
  ASSERT_TRUE(Preferences::HasKey("EstadoBruja1CK"));
  EXPECT_EQ(Preferences::GetString("EstadoBruja1CK", ""), Companion("1"));
  // The install key is Base64 of a 20-byte digest and never changes afterwards.
  const std::string key = DataManager::Inicializar();
  // Twenty bytes are six groups of three and two bytes over: 6 * 4 + 4 = 28 characters, the last
  // one padding.
  EXPECT_EQ(key.size(), 28u);
  DataManager::Guardar("Estrellas", 3);
  // The save in between must reuse the key, since a new one would invalidate every companion
  // already stored.
  EXPECT_EQ(DataManager::Inicializar(), key);
}

TEST_F(DataManagerTest, CompanionIsBase64OfSha1OfValueTextAndInstallKey) {
  DataManager::Guardar("Numero", -42);
  DataManager::Guardar("Texto", "hola ñ");
  DataManager::Guardar("SiNo", true);
  EXPECT_EQ(Preferences::GetInt("Numero", 0), -42);
  // The digest covers the decimal text with its sign, "-42" followed by the install key, although
  // the value itself is stored as an integer.
  EXPECT_EQ(Preferences::GetString("NumeroCK", ""), Companion("-42"));
  EXPECT_EQ(Preferences::GetString("TextoCK", ""), Companion("hola ñ"));
  // A bool is stored as the integer 1 or 0, so it has the same form as a number.
  EXPECT_EQ(Preferences::GetInt("SiNo", 0), 1);
  EXPECT_EQ(DataManager::Leer("Numero", 0), -42);
  EXPECT_EQ(DataManager::Leer("Texto", ""), "hola ñ");  // a literal fallback picks the text form
  EXPECT_TRUE(DataManager::Leer("SiNo", false));
}

TEST_F(DataManagerTest, ValuesChangedOutsideTheGameFallBackToTheirDefaultAndAreRewritten) {
  // tamper first saves through DataManager where it needs a valid pair, then writes past it
  // through Preferences; check reads through DataManager again and must see the default.
  struct Case {
    const char* name;
    std::function<void()> tamper;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"number edited by hand",
       [] {
         DataManager::SetPuntosBruja(2, 30, false);
         // The companion still belongs to "30". The next read hashes "500", finds no match and
         // gives 0.
         Preferences::SetInt("PuntosBruja2", 500);
       },
       [] {
         EXPECT_EQ(DataManager::GetPuntosBruja(2), 0);
         // The raw read shows that the fallback was written back, not just returned; the read
         // after it then finds a valid pair.
         EXPECT_EQ(Preferences::GetInt("PuntosBruja2", -1), 0);
         EXPECT_EQ(DataManager::GetPuntosBruja(2), 0);
       }},
      {"companion deleted",
       [] {
         DataManager::SetEstrellas(12, false);
         // The 12 is still there, but a value without its companion counts as invalid.
         Preferences::DeleteKey("EstrellasCK");
       },
       [] { EXPECT_EQ(DataManager::GetEstrellas(), 0); }},
      {"value copied with another value's companion",
       [] {
         DataManager::SetEstadoBruja(1, 3, false);
         DataManager::SetEstadoBruja(2, 4, false);
         // The companion does not cover the key's name. EstadoBruja1 receives both halves of the
         // other pair, 4 and the check of "4", and is valid; EstadoBruja2 keeps the check of "4"
         // beside the number 1 and fails.
         Preferences::SetString("EstadoBruja1CK", Preferences::GetString("EstadoBruja2CK", ""));
         Preferences::SetInt("EstadoBruja1", 4);
         Preferences::SetInt("EstadoBruja2", 1);
       },
       [] {
         EXPECT_EQ(DataManager::GetEstadoBruja(1), 4);  // a matching pair is a valid value
         EXPECT_EQ(DataManager::GetEstadoBruja(2), 1);  // default, rewritten
         // The edited number 1 equals the default 1, so only the new companion proves that the
         // pair was rewritten.
         EXPECT_EQ(Preferences::GetString("EstadoBruja2CK", ""), Companion("1"));
       }},
      {"text edited by hand",
       [] {
         DataManager::SetIdioma("fr");
         // The expected fallback "en" differs from both the saved "fr" and the edited "de", so
         // neither can be mistaken for it.
         Preferences::SetString("Idioma", "de");
       },
       [] { EXPECT_EQ(DataManager::GetIdioma(), "en"); }},
      {"number stored as text",
       [] { Preferences::SetString("Modo", "1"); },
       [] { EXPECT_EQ(DataManager::GetModo(), 0); }},
      {"install key deleted",
       [] {
         DataManager::SetEstrellas(9, false);
         DataManager::SetBloqueoBruja(3, false);
         // Every companion was made with this key, so losing it invalidates all saved values at
         // once: the 9 reads as 0 and the opened lock as locked.
         Preferences::DeleteKey("Juego");
       },
       [] {
         EXPECT_EQ(DataManager::GetEstrellas(), 0);
         EXPECT_TRUE(DataManager::GetBloqueoBruja(3));
         EXPECT_TRUE(Preferences::HasKey("Juego"));
       }},
      {"install key emptied",
       [] {
         DataManager::SetEdad(5, false);
         Preferences::SetString("Juego", "");
       },
       [] {
         EXPECT_EQ(DataManager::Edad(), 0);
         // A key that exists but is empty has to be replaced like a missing one. HasKey would be
         // true either way, so the text itself is tested.
         EXPECT_FALSE(Preferences::GetString("Juego", "").empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This removes the install key too, so each case begins like a first run.
    Preferences::DeleteAll();
    c.tamper();
    c.check();
  }
}

TEST_F(DataManagerTest, ProgressSettersReportLocalChangesOnly) {
  // setSame passes what an emptied store already yields, setOther something else. For EstadoBruja
  // the default is 1, hence 1 and 2 there instead of 0 and another number.
  struct Case {
    const char* name;
    std::function<void(bool remote)> setSame;
    std::function<void(bool remote)> setOther;
  };
  const std::vector<Case> cases = {
      {"Estrellas", [](bool r) { DataManager::SetEstrellas(0, r); },
       [](bool r) { DataManager::SetEstrellas(7, r); }},
      {"Modo", [](bool r) { DataManager::SetModo(0, r); }, [](bool r) { DataManager::SetModo(1, r); }},
      {"Edad", [](bool r) { DataManager::SetEdad(0, r); }, [](bool r) { DataManager::SetEdad(4, r); }},
      {"EstadoBruja", [](bool r) { DataManager::SetEstadoBruja(3, 1, r); },
       [](bool r) { DataManager::SetEstadoBruja(3, 2, r); }},
      {"PuntosBruja", [](bool r) { DataManager::SetPuntosBruja(5, 0, r); },
       [](bool r) { DataManager::SetPuntosBruja(5, 20, r); }},
      {"Minijuego", [](bool r) { DataManager::SetMinijuego(1, false, r); },
       [](bool r) { DataManager::SetMinijuego(1, true, r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool remote : {false, true}) {
      Preferences::DeleteAll();
      notifications = 0;
      // The order is same, new, repeated. A local change counts 0, 1, 1 and a remote one 0, 0, 0,
      // so a setter has to compare with the stored value before it reports.
      c.setSame(remote);
      EXPECT_EQ(notifications, 0) << "unchanged value reported";
      c.setOther(remote);
      EXPECT_EQ(notifications, remote ? 0 : 1);
      c.setOther(remote);
      EXPECT_EQ(notifications, remote ? 0 : 1) << "repeated value reported";
    }
  }
  // A remote change is still saved.
  EXPECT_TRUE(DataManager::GetMinijuego(1));
}

TEST_F(DataManagerTest, WithoutAProgressListenerAChangeIsLoggedAsMissingInstance) {
  DataManager::ProgresoCambiado.Disconnect();
  LogCapture log;
  DataManager::SetEstrellas(4, false);
  EXPECT_EQ(log.Count("ProgressManager: Instance is null"), 1);
  DataManager::SetEstrellas(5, true);
  // The count stays at 1 because a remote change does not try to notify at all.
  EXPECT_EQ(log.Count("ProgressManager: Instance is null"), 1);
  EXPECT_EQ(DataManager::Estrellas(), 5);
}

TEST_F(DataManagerTest, NormalModeForcesTheNumbersExerciseKind) {
  DataManager::Guardar("TipoPuzle", 2);
  DataManager::SetModo(0, false);
  EXPECT_EQ(DataManager::GetTipoPuzle(), 2);
  DataManager::SetModo(1, false);
  EXPECT_EQ(DataManager::GetTipoPuzle(), 3);
  EXPECT_EQ(DataManager::GetModo(), 1);
  // A kind saved while the mode is 1 survives the switch back to 0, because only mode 1 forces it.
  DataManager::Guardar("TipoPuzle", 4);
  DataManager::SetModo(0, false);
  EXPECT_EQ(DataManager::GetTipoPuzle(), 4);
}

TEST_F(DataManagerTest, ExerciseKindsComeInTurnAndLevelsStayInRange) {
  // The turn runs 1, 2, 3, 4 and back to 1. A stored number outside it also restarts at 1: 9 does
  // not become 10, nor -5 become -4.
  const std::vector<std::pair<int, int>> turns = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {9, 1}, {0, 1}, {-5, 1}};
  for (auto [stored, next] : turns) {
    DataManager::Guardar("TipoPuzle", stored);
    DataManager::AvanzarTipoPuzle();
    EXPECT_EQ(DataManager::GetTipoPuzle(), next) << "from " << stored;
  }
  Preferences::DeleteAll();
  // With nothing stored the kind counts as 1, so one step gives 2, while a stored 0 gives 1.
  DataManager::AvanzarTipoPuzle();
  EXPECT_EQ(DataManager::GetTipoPuzle(), 2);

  for (int i = 0; i < 5; ++i) DataManager::AvanzarNivelSuma();
  EXPECT_EQ(DataManager::GetNivelSuma(), 3);
  // Without a lower limit, five steps down from 3 would end at -2; the level stops at 1.
  for (int i = 0; i < 5; ++i) DataManager::BajarNivelSuma();
  EXPECT_EQ(DataManager::GetNivelSuma(), 1);
  DataManager::AvanzarNivelResta();
  EXPECT_EQ(DataManager::GetNivelResta(), 2);
  // The two levels are stored apart: raising NivelResta to 2 leaves NivelSuma at 1.
  EXPECT_EQ(DataManager::GetNivelSuma(), 1);
  for (int i = 0; i < 5; ++i) DataManager::BajarNivelResta();
  EXPECT_EQ(DataManager::GetNivelResta(), 1);
}

TEST_F(DataManagerTest, OnlyOneCountsAsYesWhenAMinigameFlagIsCompared) {
  // The 2 is taken as no, which equals the default, so nothing is reported and no raw 2 may end up
  // in the store.
  DataManager::SetMinijuego(2, 2, false);
  EXPECT_EQ(notifications, 0);
  EXPECT_FALSE(DataManager::GetMinijuego(2));
  EXPECT_FALSE(Preferences::GetInt("Minijuego2", 0) == 2);
  DataManager::SetMinijuego(2, 1, false);
  EXPECT_TRUE(DataManager::GetMinijuego(2));
  EXPECT_EQ(notifications, 1);
}

TEST_F(DataManagerTest, DeviceLanguageChoosesTheInterfaceAndVoiceLanguages) {
  // idioma follows the device in each row. voz does so for es, ca and en; for the other codes it
  // is en and the voice starts switched off.
  struct Case {
    const char* dispositivo;  // the device's language as the game's code
    const char* idioma;
    const char* voz;
    bool vozActiva;
  };
  const std::vector<Case> cases = {
      {"de", "de", "en", false}, {"ca", "ca", "ca", true}, {"jp", "jp", "en", false}, {"es", "es", "es", true},
      {"en", "en", "en", true},  {"ct", "ct", "en", false}, {"no", "no", "en", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dispositivo);
    // The first read stores the language, so without this the second case would still see the code
    // of the first.
    Preferences::DeleteAll();
    UseDeviceLanguage(c.dispositivo);
    EXPECT_EQ(DataManager::GetIdioma(), c.idioma);
    EXPECT_EQ(Preferences::GetString("Idioma", ""), c.idioma);
    EXPECT_EQ(DataManager::IdiomaVoz(), c.voz);
    EXPECT_EQ(DataManager::Voz(), c.vozActiva);
  }
}

TEST_F(DataManagerTest, StoredLanguageWinsOverTheDevice) {
  UseDeviceLanguage("de");
  DataManager::SetIdioma("it");
  EXPECT_EQ(DataManager::GetIdioma(), "it");
  DataManager::IdiomaVoz("es");
  DataManager::IdiomaVoz("fr");  // not a voice language: ignored
  // Ignoring "fr" keeps the earlier "es"; it does not reset the voice to a default.
  EXPECT_EQ(DataManager::IdiomaVoz(), "es");
}

TEST_F(DataManagerTest, VoiceFollowsSoundOnFirstRead) {
  DataManager::SetSonido(false);
  EXPECT_FALSE(DataManager::Voz());
  // The first read copies the sound setting and stores it as 0. From then on the voice is a value
  // of its own, so turning the sound on does not bring it back.
  EXPECT_EQ(Preferences::GetInt("Voz", -1), 0);
  DataManager::SetSonido(true);
  EXPECT_FALSE(DataManager::Voz());  // already stored
  Preferences::DeleteAll();
  EXPECT_TRUE(DataManager::Voz());
  EXPECT_TRUE(DataManager::GetSonido());
}

TEST_F(DataManagerTest, DefaultsOfFlagsAndLocks) {
  EXPECT_TRUE(DataManager::GetBloqueoBruja(4));
  EXPECT_TRUE(DataManager::GetBloqueoPersonaje(0));
  EXPECT_TRUE(DataManager::GetBloqueoZonaDidactica(6));
  EXPECT_FALSE(DataManager::GetTutorial(2));
  EXPECT_TRUE(DataManager::OfrecerValorar());
  EXPECT_EQ(DataManager::NumeroOportunidadValorar(), 0);
  EXPECT_EQ(DataManager::GetBrujaSeleccionada(), 1);
  EXPECT_EQ(DataManager::GetPersonaje(), 0);
  EXPECT_FALSE(DataManager::GetCinematica());
  EXPECT_EQ(DataManager::KVLoginUserMail(), "");
  // These setters are given numbers where the getters return bool. Each number is the opposite of
  // the default, so the write is visible in the result.
  DataManager::SetTutorial(2, 1);
  DataManager::SetBloqueoZonaDidactica(6, 0);
  DataManager::Cinematica(true);
  DataManager::KVProgressStatusJSON(R"({"a":1})");
  // The stored name differs from the accessor's. It must stay as it is, or values saved under it
  // would no longer be found.
  EXPECT_TRUE(Preferences::HasKey("TutorialMostrado2"));
  EXPECT_TRUE(DataManager::GetTutorial(2));
  EXPECT_FALSE(DataManager::GetBloqueoZonaDidactica(6));
  EXPECT_TRUE(DataManager::GetCinematica());
  EXPECT_EQ(DataManager::KVProgressStatusJSON(), R"({"a":1})");
  EXPECT_TRUE(Preferences::HasKey("KV_PROGRESS_GAME_DATA_JSON"));
}

TEST_F(DataManagerTest, ExisteStoresTheDefaultWhenEitherHalfIsMissing) {
  // Existe answers whether a valid pair was there already and, if not, stores the given default
  // with its companion. Hence false and then true for the same name, with the second call's 0
  // having no effect.
  EXPECT_FALSE(DataManager::Existe("Sonido", 1));
  EXPECT_TRUE(DataManager::Existe("Sonido", 0));
  EXPECT_EQ(DataManager::Leer("Sonido", 0), 1);
  // With one half gone the value counts as missing, so the new default 0 replaces the 1 that was
  // still stored.
  Preferences::DeleteKey("SonidoCK");
  EXPECT_FALSE(DataManager::Existe("Sonido", 0));
  EXPECT_FALSE(DataManager::GetSonido());
}

TEST_F(DataManagerTest, ReviewMomentComesFromRemoteSettingsOrAShortRandomWait) {
  kelvora::platform::RemoteSettings::Set("MomentoDeOfrecerValorar", 4);
  EXPECT_EQ(DataManager::MomentoDeOfrecerValorar(), 4);
  kelvora::platform::RemoteSettings::Set("MomentoDeOfrecerValorar", 6);
  EXPECT_EQ(DataManager::MomentoDeOfrecerValorar(), 4);  // drawn once

  kelvora::platform::RemoteSettings::Clear();
  kelvora::platform::Random::SeedForTests(11);
  for (int i = 0; i < 40; ++i) {
    // Without this the first draw would be stored and simply read back 40 times. The fixed seed
    // repeats the same draws in each run.
    Preferences::DeleteAll();
    const int v = DataManager::MomentoDeOfrecerValorar();
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 7);
  }
  // Nine lies outside the drawn range of 2 to 7, so reading it back cannot be mistaken for a
  // random draw.
  DataManager::MomentoDeOfrecerValorar(9);
  EXPECT_EQ(DataManager::MomentoDeOfrecerValorar(), 9);
}

}  // namespace
