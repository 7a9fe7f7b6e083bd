// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/LocalizationManager.h"

#include <gtest/gtest.h>

#include "language/ContenedorCadenas.h"
#include "platform/base/Log.h"
#include "tests/language/StringsFixture.h"

namespace kelvora {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Exercises the static string store end to end: reading XML, looking up translations by their
// Spanish text, falling back when one is absent, raising language change events, and writing XML
// and CSV. Most tests write a strings file into the fixture's folder, load it by name without the
// extension, and then query it. The store, the current language and the listeners are shared
// static state, so the order of loads and language switches within a test matters.
class LocalizationManagerTest : public testing::StringsFixture {};

// An XML reader turns a raw line break in an attribute into a space, so the break has to be
// written as a character reference for the key to contain "\n". The entry covers four languages
// only, which gives the fallback test a missing one, "fi".
constexpr const char* kModoFacil =
    R"(<Cadena es="Modo&#10;Fácil" en="Easy&#10;Mode" ko="쉬운&#10;모드" ca="Mode&#10;Fàcil"/>)";

TEST_F(LocalizationManagerTest, TranslatesKeysWithLineBreaksIntoTheTargetOrCurrentLanguage) {
  WriteStrings(kModoFacil);
  LocalizationManager::Load("XML/cadenas");
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", "en"), "Easy\nMode");
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", "ca"), "Mode\nFàcil");
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", ""), "Modo\nFácil");  // current is "es"
  LocalizationManager::SetLanguage("ko");
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", ""), "쉬운\n모드");
  EXPECT_EQ(LocalizationManager::RichTextLanguage(), "en");
}

TEST_F(LocalizationManagerTest, FallsBackToTheSpanishText) {
  WriteStrings(kModoFacil);
  LocalizationManager::Load("XML/cadenas");
  // Spanish target: unchanged whether or not the store holds the key.
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", "es"), "Modo\nFácil");
  EXPECT_EQ(LocalizationManager::Localize("No está", "es"), "No está");
  EXPECT_EQ(LocalizationManager::Localize("No está", "en"), "No está");
  EXPECT_EQ(LocalizationManager::Localize("Modo\nFácil", "fi"), "Modo\nFácil");  // entry lacks "fi"
  EXPECT_EQ(LocalizationManager::Localize("modo\nfácil", "en"), "modo\nfácil");  // case-sensitive
}

TEST_F(LocalizationManagerTest, TheFirstOfTwoEntriesWithTheSameKeyWins) {
  WriteStrings(R"(<Cadena es="Hola" en="Hello"/><Cadena es="Hola" en="Hi" fr="Salut"/>)");
  LocalizationManager::Load("XML/cadenas");
  EXPECT_EQ(LocalizationManager::Localize("Hola", "en"), "Hello");
  EXPECT_EQ(LocalizationManager::Localize("Hola", "fr"), "Hola");  // only the first match counts
  // Both entries stay in the store; the duplicate is passed over at lookup, not dropped on
  // loading.
  EXPECT_EQ(LocalizationManager::Strings()->size(), 2u);
}

TEST_F(LocalizationManagerTest, LoadsOnDemandAndReloadsFromScratch) {
  WriteStrings(R"(<Cadena es="Hola" en="Hello"/>)");
  // Nothing is loaded yet: the first Localize call below triggers the load by itself.
  EXPECT_EQ(LocalizationManager::Strings(), nullptr);
  EXPECT_EQ(LocalizationManager::Localize("Hola", "en"), "Hello");
  ASSERT_NE(LocalizationManager::Strings(), nullptr);
  WriteStrings(R"(<Cadena es="Adiós" en="Bye"/>)");
  LocalizationManager::Load("XML/cadenas");
  // Load replaces the store instead of adding to it, so the old key is now unknown and comes back
  // unchanged, and the size is 1 rather than 2.
  EXPECT_EQ(LocalizationManager::Localize("Hola", "en"), "Hola");
  EXPECT_EQ(LocalizationManager::Localize("Adiós", "en"), "Bye");
  EXPECT_EQ(LocalizationManager::Strings()->size(), 1u);
}

TEST_F(LocalizationManagerTest, ReadsEntriesAnywhereAndKeepsOnlyLanguageAttributes) {
  // A file written by Save has the root "Cadenas"; nesting does not matter either.
  WriteAsset("XML/otro.xml",
             R"(<Cadenas><Cadena es="Sí" en="Yes" xx="?" lang="en" id="3"/><Grupo><Cadena es="No" sv="Nej"/></Grupo></Cadenas>)");
  LocalizationManager::Load("XML/otro");
  const auto& entries = *LocalizationManager::Strings();
  ASSERT_EQ(entries.size(), 2u);
  // Of the five attributes only "es" and "en" survive, in file order; "xx", "lang" and "id" are
  // not language codes.
  ASSERT_EQ(entries[0].localized.size(), 2u);
  EXPECT_EQ(entries[0].localized[0].first, "es");
  EXPECT_EQ(entries[0].localized[1].first, "en");
  EXPECT_EQ(LocalizationManager::Localize("No", "sv"), "Nej");
}

TEST_F(LocalizationManagerTest, BadFilesLeaveSpanishTextsWithOneErrorLine) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"malformed", R"(<ColCadenas><Cadenas><Cadena es="Hola" en="Hello"></Cadenas>)"},
      {"not XML", "es,en\nHola,Hello\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the state left by the previous case would stop the next file from being
    // tried.
    LocalizationManager::Reset();
    std::filesystem::remove(Folder() / "XML/cadenas.xml");
    if (c.content != nullptr) WriteAsset("XML/cadenas.xml", c.content);
    LogCapture log;
    // With English as the current language, getting "Hola" back proves the fallback; in Spanish it
    // would prove nothing.
    LocalizationManager::SetLanguage("en");
    EXPECT_EQ(LocalizationManager::Localize("Hola", ""), "Hola");
    EXPECT_EQ(LocalizationManager::Localize("Adiós", ""), "Adiós");  // no second load, no second line
    // Two lookups have run by now, so a count of 1 shows that a failed load is remembered and not
    // tried again for each text.
    int errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "XML/cadenas"));
  }
}

TEST_F(LocalizationManagerTest, AnEntryWithoutSpanishIsSkippedWithAWarning) {
  WriteStrings(R"(<Cadena en="Orphan"/><Cadena es="Hola" en="Hello" en="Hi"/>)");
  // The capture has to exist before Load, because both warnings are raised while the file is read.
  LogCapture log;
  LocalizationManager::Load("XML/cadenas");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "without \"es\""));
  ASSERT_EQ(LocalizationManager::Strings()->size(), 1u);
  // A repeated code keeps its first text instead of failing the whole entry.
  EXPECT_EQ(LocalizationManager::Localize("Hola", "en"), "Hello");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "repeats \"en\""));
}

TEST_F(LocalizationManagerTest, LanguageChangesRaiseTheEventOnlyWhenAccepted) {
  int raised = 0;
  std::string seen;
  auto id = LocalizationManager::AddOnLanguageChanged([&] {
    ++raised;
    seen = LocalizationManager::Language();
  });
  LocalizationManager::SetLanguage("en");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, "en");  // already current while the listeners run
  // The current code, an unknown one, an empty one and one in the wrong case are all ignored, so
  // the counter stays at 1.
  LocalizationManager::SetLanguage("en");
  LocalizationManager::SetLanguage("xx");
  LocalizationManager::SetLanguage("");
  LocalizationManager::SetLanguage("EN");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(LocalizationManager::Language(), "en");
  LocalizationManager::SetLanguage("es");
  EXPECT_EQ(raised, 2);
  // After removal the language still changes to "jp", but the counter keeps its value of 2.
  LocalizationManager::RemoveOnLanguageChanged(id);
  LocalizationManager::SetLanguage("jp");
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(LocalizationManager::Language(), "jp");
}

TEST_F(LocalizationManagerTest, ListenersMayUnsubscribeOthersDuringTheEvent) {
  int firstCalls = 0;
  int secondCalls = 0;
  // Declared ahead of the first listener, whose lambda captures it by reference. The real id is
  // filled in below, before any event runs.
  LocalizationManager::ListenerId second = 0;
  LocalizationManager::ListenerId first = LocalizationManager::AddOnLanguageChanged([&] {
    ++firstCalls;
    LocalizationManager::RemoveOnLanguageChanged(first);
    LocalizationManager::RemoveOnLanguageChanged(second);
  });
  second = LocalizationManager::AddOnLanguageChanged([&] { ++secondCalls; });
  // The first listener removes itself and the second while this event is being raised. The second
  // must be skipped even in this round, and "de" then reaches neither, which leaves the counts at
  // 1 and 0.
  LocalizationManager::SetLanguage("fr");
  LocalizationManager::SetLanguage("de");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
}

TEST_F(LocalizationManagerTest, RichTextsUseEnglishForScriptsOfTheirOwn) {
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "en"}, {"ct", "en"}, {"cs", "en"}, {"jp", "en"}, {"ko", "en"},
      {"fr", "fr"}, {"ca", "ca"}, {"es", "es"}, {"fi", "fi"},
  };
  for (const auto& [current, expected] : cases) {
    LocalizationManager::SetLanguage(current);
    EXPECT_EQ(LocalizationManager::RichTextLanguage(), expected) << current;
  }
}

TEST_F(LocalizationManagerTest, RemovesDiacritics) {
  EXPECT_EQ(LocalizationManager::RemoveDiacritics("Fácil"), "Facil");
  // "ü" decomposes into "u" plus a combining mark that can be dropped. "Æ" and "ø" have no such
  // decomposition and stay as they are.
  EXPECT_EQ(LocalizationManager::RemoveDiacritics("Pingüino, Añadir, Fàcil, Ærø"), "Pinguino, Anadir, Facil, Ærø");
  EXPECT_EQ(LocalizationManager::RemoveDiacritics("한국어 日本語"), "한국어 日本語");  // Hangul recomposes
}

TEST_F(LocalizationManagerTest, SaveWritesAFileThatReadsBackTheSame) {
  WriteStrings(std::string(kModoFacil) + R"(<Cadena es="&quot;Hola&quot; &amp; &lt;adiós&gt;" fr="Salut"/>)");
  LocalizationManager::Load("XML/cadenas");
  std::filesystem::path saved = Folder() / "XML/guardado.xml";
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // Save replaces it.
  std::ofstream(saved) << "old content that must go";
  ASSERT_TRUE(LocalizationManager::Save(saved));
  std::string text = ReadFile(saved);
  // rfind with position 0 only matches at the start, so this requires the file to begin with the
  // UTF-8 byte order mark.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_NE(text.find("<Cadenas>"), std::string::npos);
  EXPECT_EQ(text.find("old content"), std::string::npos);
  // Line breaks must survive as character references, or the keys would change on reading.
  EXPECT_NE(text.find("Modo&#10;Fácil"), std::string::npos);

  // This must be a copy: the Load below replaces the store, and a reference would compare the new
  // entries with themselves.
  auto before = *LocalizationManager::Strings();
  LocalizationManager::Load("XML/guardado");
  const auto& after = *LocalizationManager::Strings();
  ASSERT_EQ(after.size(), before.size());
  // The lists hold pairs of code and text, so this also checks that the order of the attributes
  // survives.
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].localized, before[i].localized);
  EXPECT_EQ(LocalizationManager::Localize("\"Hola\" & <adiós>", "fr"), "Salut");
}

TEST_F(LocalizationManagerTest, ExportEscapesLikeASpreadsheetExpects) {
  WriteStrings(R"(<Cadena es="Hola, &quot;amigo&quot;" en="Hi &quot;friend&quot;" ca="Dues&#10;línies"/>)"
               R"(<Cadena es="Sí" jp="はい"/>)");
  LocalizationManager::Load("XML/cadenas");
  std::filesystem::path csv = Folder() / "cadenas.csv";
  ASSERT_TRUE(LocalizationManager::Export(csv));
  // Each row has one field for each of the 16 codes, empty when the entry lacks that language. In
  // the last row "Sí" is field 1 and "はい" is field 15, hence 14 commas between them and one more
  // for the empty "ca".
  EXPECT_EQ(ReadFile(csv),
            "\xEF\xBB\xBF"
            "es,en,it,fr,ru,de,sv,pt,no,fi,da,cs,ct,ko,jp,ca\n"
            "\"Hola, \"\"amigo\"\"\",Hi \"\"friend\"\",,,,,,,,,,,,,,\"Dues\nlínies\"\n"
            "Sí,,,,,,,,,,,,,,はい,\n");
}

TEST_F(LocalizationManagerTest, SaveReportsAPathThatCannotBeWritten) {
  WriteStrings(kModoFacil);
  LocalizationManager::Load("XML/cadenas");
  LogCapture log;
  // The parent folders do not exist and are not created, so both writers return false.
  EXPECT_FALSE(LocalizationManager::Save(Folder() / "no/such/folder/cadenas.xml"));
  EXPECT_FALSE(LocalizationManager::Export(Folder() / "no/such/folder/cadenas.csv"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
}

TEST_F(LocalizationManagerTest, TypedReaderTakesOnlyTheTypedLayout) {
  WriteStrings(R"(<Cadena es="Hola" en="Hello" jp="こんにちは" ca="Hola!" xx="?"/>)");
  auto container = ContenedorCadenas::Load();
  ASSERT_TRUE(container.has_value());
  ASSERT_EQ(container->Cadenas.size(), 1u);
  EXPECT_EQ(container->Cadenas[0].CadenaES, "Hola");
  EXPECT_EQ(container->Cadenas[0].CadenaEN, "Hello");
  EXPECT_EQ(container->Cadenas[0].CadenaJP, "こんにちは");
  // An attribute the entry lacks leaves its field as an empty string instead of failing the read.
  EXPECT_EQ(container->Cadenas[0].CadenaFR, "");

  // LocalizationManager::Load accepts "Cadenas" as the root, as Save writes it, but this reader
  // refuses it.
  EXPECT_FALSE(ContenedorCadenas::FromText(R"(<Cadenas><Cadena es="Hola"/></Cadenas>)").has_value());
  std::string error;
  // The error argument is optional; when given, it receives a text explaining the malformed input.
  EXPECT_FALSE(ContenedorCadenas::FromText("<ColCadenas><Cadenas>", &error).has_value());
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(Folder() / "XML/cadenas.xml");
  EXPECT_FALSE(ContenedorCadenas::Load().has_value());
}

}  // namespace
}  // namespace kelvora
