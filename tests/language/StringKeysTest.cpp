// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped strings file against the code: every Spanish key that the game passes to the
// localization must be an entry, and every entry must be complete in all sixteen languages.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/DefinicionesJuego.h"
#include "language/LocalizationManager.h"
#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Calls whose first argument is a Spanish key. A later call that takes keys belongs here too.
constexpr std::string_view kKeyCalls[] = {"Localize", "Localizar", "LocalizedStringAndFontToText",
                                          "TextoLocalizable"};
// The layers whose code and scene builders pass keys.
constexpr const char* kCodeFolders[] = {"core", "language", "uianim", "gameplay", "menus", "zone",
                                        "online", "ads",  "scenes",  "app"};

// A key passed in two places gives two uses, so a missing entry is reported once for each place.
struct KeyUse {
  std::string key;
  std::string where;  // file:line
};

// The cast matters: std::isalnum is undefined for negative values, and the bytes of accented UTF-8
// letters are negative where char is signed.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Reads one string literal (and any adjacent ones) at `pos`; false when there is none there.
bool ReadLiteral(std::string_view text, std::size_t& pos, std::string& out) {
  // Set once a complete literal has been read. `pos` moves only past complete literals, so on
  // success it stands right after the last closing quote.
  bool any = false;
  while (true) {
    std::size_t p = pos;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])) != 0) ++p;
    // Of the literal prefixes only u8 is stepped over. A raw or wide literal starts with another
    // letter, so it ends the loop as if no literal were there.
    if (text.substr(p, 2) == "u8") p += 2;
    if (p >= text.size() || text[p] != '"') return any;
    ++p;
    while (p < text.size() && text[p] != '"') {
      char c = text[p++];
      if (c == '\\' && p < text.size()) {
        char escaped = text[p++];
        switch (escaped) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          default: out += escaped; break;  // \" \\ \'
        }
      } else {
        out += c;
      }
    }
    // An earlier complete part does not count either: the caller gets false and drops whatever
    // `out` has gathered.
    if (p >= text.size()) return false;  // unterminated: not a literal we understand
    pos = p + 1;
    any = true;
  }
}

// A plain text search, one pass per name in kKeyCalls, so the uses come grouped by call name and
// only then by position. Only a literal right after the parenthesis counts; a declaration or a
// call that passes a variable gives nothing.
std::vector<KeyUse> KeysInSource(std::string_view text, const std::string& file) {
  std::vector<KeyUse> uses;
  for (std::string_view call : kKeyCalls) {
    for (std::size_t at = text.find(call); at != std::string_view::npos; at = text.find(call, at + 1)) {
      // Whole names only: the 'i' in front of "Localize" rules out MiLocalize.
      if (at > 0 && IsIdentifierChar(text[at - 1])) continue;
      std::size_t p = at + call.size();
      // Without this check "Localize" would also match inside LocalizedStringAndFontToText, where
      // a 'd' follows it.
      if (p < text.size() && IsIdentifierChar(text[p])) continue;
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])) != 0) ++p;
      if (p >= text.size() || text[p] != '(') continue;
      ++p;
      std::string key;
      if (!ReadLiteral(text, p, key) || key.empty()) continue;  // "" re-translates the held key
      // One more than the line breaks before the match, so a call on the first line reports 1.
      auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
      uses.push_back({key, file + ":" + std::to_string(line)});
    }
  }
  return uses;
}

// Collects the uses from the .cpp and .h files under kCodeFolders, at any depth, with paths
// relative to the source root.
std::vector<KeyUse> KeysInCode() {
  std::vector<KeyUse> uses;
  fs::path root = KELVORA_SOURCE_DIR;
  for (const char* folder : kCodeFolders) {
    // A recursive_directory_iterator throws on a folder that does not exist, so an absent layer is
    // passed over here.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& item : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = item.path().extension().string();
      if (!item.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(item.path(), std::ios::binary);
      std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      auto found = KeysInSource(text, fs::relative(item.path(), root).string());
      uses.insert(uses.end(), found.begin(), found.end());
    }
  }
  return uses;
}

// The strings are loaded once for the whole suite, and its tests only read them. What was logged
// during that load is kept apart, for LoadsWithoutWarnings to judge.
class ShippedStrings : public ::testing::Test {
protected:
  // The order counts: the resource root has to be set and the log capture alive before Load runs.
  // The lines are copied to the heap because the capture ends with this function.
  static void SetUpTestSuite() {
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
    LocalizationManager::Reset();
    platform::LogCapture log;
    LocalizationManager::Load("XML/cadenas");
    loadLog_ = new std::vector<platform::LogLine>(log.Lines());
  }
  static void TearDownTestSuite() {
    delete loadLog_;
    loadLog_ = nullptr;
    LocalizationManager::Reset();
  }
  // Needs a loaded store, since the pointer is dereferenced here; LoadsWithoutWarnings is the test
  // that asserts it is not null.
  static const std::vector<LocalizationString>& Entries() { return *LocalizationManager::Strings(); }
  // Compares the Spanish text exactly, so case, accents and line breaks count: "Modo Normal" does
  // not find "Modo\nNormal".
  static bool HasKey(const std::string& key) {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LocalizationString& e) { return *e.Find("es") == key; });
  }
  static std::vector<platform::LogLine>* loadLog_;
};
std::vector<platform::LogLine>* ShippedStrings::loadLog_ = nullptr;

// The sample is a raw string, so its \n and \" reach the scanner as two characters each, just as
// they stand in a real source file.
TEST(StringKeyScanner, FindsKeysInTheCallsThatPassThem) {
  const char* source = R"cpp(
    loc->Localizar("Modo\nFácil");  // escapes are read as the compiler reads them
    auto t = LocalizationManager::Localize( "Hola \"amigo\"", "en");
    Localizar("");                   // re-translation: no key
    MiLocalize("no es una clave");
    Localize(clave, "");
    const char* textos[] = {TextoLocalizable("¡Muy bien!"), TextoLocalizable(u8"Dos " "partes")};
  )cpp";
  std::vector<std::string> keys;
  for (const KeyUse& use : KeysInSource(source, "x.cpp")) keys.push_back(use.key);
  // "Hola" comes before "Modo" although it stands on a later line, because the pass for Localize
  // runs before the one for Localizar.
  EXPECT_EQ(keys, (std::vector<std::string>{"Hola \"amigo\"", "Modo\nFácil", "¡Muy bien!", "Dos partes"}));
}

TEST_F(ShippedStrings, LoadsWithoutWarnings) {
  ASSERT_NE(LocalizationManager::Strings(), nullptr);
  // Keeps a nearly empty file from passing the other tests for lack of entries to check.
  EXPECT_GT(Entries().size(), 100u);
  for (const auto& line : *loadLog_) ADD_FAILURE() << "while loading: " << line.text;
}

TEST_F(ShippedStrings, EveryKeyTheCodePassesIsAnEntry) {
  for (const KeyUse& use : KeysInCode()) {
    EXPECT_TRUE(HasKey(use.key)) << use.where << " passes \"" << use.key << "\", which XML/cadenas.xml lacks";
  }
}

TEST_F(ShippedStrings, EveryNameOfTheDefinitionTablesIsAnEntry) {
  // The level, the tile exercise and the puzzles show these names as captions.
  for (const auto& tabla : {DefinicionesJuego::Formas(), DefinicionesJuego::Numeros(), DefinicionesJuego::Animales()}) {
    for (const ShapeDefinition& d : tabla) EXPECT_TRUE(HasKey(d._name)) << d._sprite << ": \"" << d._name << "\"";
  }
  for (const ColorDefinition& c : DefinicionesJuego::Colores()) EXPECT_TRUE(HasKey(c.nombre)) << c.nombre;
  // A level whose colour matters captions its target with both words; the rectangle (4) is never one.
  EXPECT_EQ(DefinicionesJuego::ClaveFormaYColor(0, 1), "Cuadrado azul");
  EXPECT_EQ(DefinicionesJuego::ClaveFormaYColor(3, 0), "Elipse roja") << "the colour agrees with a feminine shape";
  EXPECT_EQ(DefinicionesJuego::ClaveFormaYColor(3, 7), "Elipse marrón");
  for (int forma = 0; forma < static_cast<int>(DefinicionesJuego::Formas().size()); ++forma)
    for (int color = 0; color < static_cast<int>(DefinicionesJuego::Colores().size()); ++color)
      if (forma != 4) {
        const std::string clave = DefinicionesJuego::ClaveFormaYColor(forma, color);
        EXPECT_TRUE(HasKey(clave)) << clave;
      }
}

// Holds these texts in place whether or not the source scan finds them as literals in a call.
TEST_F(ShippedStrings, KeysThatOtherSubsystemsFixByNameAreEntries) {
  // Texts whose exact Spanish wording the menus, the sign-in screens and the parental gate fix.
  const char* fixed[] = {
      "Modo\nFácil", "Modo\nNormal",
      "CONTINUAR", "REGISTRAR", "DESVINCULAR", "CERRAR",
      "Mail incorrecto", "Debe aceptar la política de privacidad para continuar",
      "La conexión con el servidor ha fallado", "Error de servidor", "Error al enviar el correo",
      "El código introducido no es válido. Por favor, inténtelo de nuevo", "El código no es válido",
      "Para valorar la app", "Para ver más juegos de Kelvora", "ACTUALIZAR", "Vincular usuario",
      "cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
  };
  for (const char* key : fixed) EXPECT_TRUE(HasKey(key)) << key;
}

TEST_F(ShippedStrings, EveryEntryIsCompleteAndConsistentInAllSixteenLanguages) {
  // The key language goes through the same checks as the translations, so an empty key or one
  // padded with spaces fails too.
  std::vector<std::string> codes = {LocalizationManager::KeyLanguage};
  for (const auto& code : LocalizationManager::AvailableLanguages()) codes.push_back(code);
  std::set<std::string> keys;
  for (const LocalizationString& entry : Entries()) {
    const std::string& key = *entry.Find("es");
    EXPECT_TRUE(keys.insert(key).second) << "\"" << key << "\" appears twice; the second is never used";
    // "Modo\nFácil" has one break, so each of its translations must have exactly one as well.
    auto lines = std::count(key.begin(), key.end(), '\n');
    bool placeholder = key.find("[[[EMAIL]]]") != std::string::npos;
    for (const std::string& code : codes) {
      const std::string* text = entry.Find(code);
      if (text == nullptr || text->empty()) {
        ADD_FAILURE() << "\"" << key << "\" has no \"" << code << "\"";
        // The checks below dereference `text` and call front() and back(), which are undefined on
        // an empty string.
        continue;
      }
      EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), lines)
          << "\"" << key << "\" in \"" << code << "\" breaks into another number of lines";
      // Compares presence, not the number of times the placeholder occurs.
      EXPECT_EQ(text->find("[[[EMAIL]]]") != std::string::npos, placeholder)
          << "\"" << key << "\" in \"" << code << "\" loses or adds the mail placeholder";
      EXPECT_EQ(text->find_first_of("\r\t"), std::string::npos) << key << " / " << code;
      EXPECT_TRUE(text->front() != ' ' && text->back() != ' ') << "\"" << *text << "\" (" << code << ")";
    }
  }
}

}  // namespace
}  // namespace kelvora
