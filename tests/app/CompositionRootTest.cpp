// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "platform/base/Hook.h"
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

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The hooks the table of docs/architecture.md's composition-root section lists: every
// `Owner::Name` in the first cell of its rows.
std::set<std::string> HooksOfTheTable(const std::string& doc) {
  std::set<std::string> names;
  const auto start = doc.find("## The composition root");
  if (start == std::string::npos) return names;
  const auto end = doc.find("\n## ", start + 1);
  std::istringstream lines(doc.substr(start, end == std::string::npos ? std::string::npos : end - start));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a + 1)) {
      const std::size_t b = cell.find('`', a + 1);
      if (b == std::string::npos) break;
      const std::string name = cell.substr(a + 1, b - a - 1);
      if (name.find("::") != std::string::npos) names.insert(name);
      a = b;
    }
  }
  return names;
}

// The hooks defined in the game's sources: `Hook<...> Owner::Name{"Owner::Name"}`. A definition
// whose text names another hook than the one it defines is reported in `wrong`.
std::set<std::string> HooksOfTheCode(const fs::path& root, std::vector<std::string>& wrong) {
  std::set<std::string> names;
  auto identifier = [](const std::string& t, std::size_t& i) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    const std::size_t from = i;
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_' || t[i] == ':')) ++i;
    return t.substr(from, i - from);
  };
  for (const char* folder : {"platform", "core", "language", "uianim", "gameplay", "menus", "zone", "online", "ads",
                             "scenes", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = Read(entry.path());
      for (std::size_t at = text.find("Hook<"); at != std::string::npos; at = text.find("Hook<", at + 1)) {
        std::size_t i = at + 5;
        for (int depth = 1; i < text.size() && depth > 0; ++i) depth += text[i] == '<' ? 1 : text[i] == '>' ? -1 : 0;
        const std::string defined = identifier(text, i);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (defined.find("::") == std::string::npos || i >= text.size() || text[i] != '{') continue;
        const std::size_t open = text.find('"', i), close = text.find('"', open + 1);
        const std::string named = open == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
        if (named != defined) wrong.push_back(entry.path().string() + ": " + defined + " is named \"" + named + "\"");
        names.insert(defined);
      }
    }
  }
  return names;
}

std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string out;
  for (const auto& name : a)
    if (!b.count(name)) out += " " + name;
  return out.empty() ? " (none)" : out;
}

// Every hook of the code is in the table and the table lists no other; the registry the program
// links holds the same names; connecting the layers leaves no hook empty, and disconnecting them
// leaves every one empty again.
TEST(CompositionRoot, EveryHookIsInTheTableAndConnected) {
  const fs::path root = KELVORA_SOURCE_DIR;
  const std::set<std::string> table = HooksOfTheTable(Read(root / "docs/architecture.md"));
  std::vector<std::string> wrong;
  const std::set<std::string> code = HooksOfTheCode(root, wrong);
  std::set<std::string> registry;
  for (const platform::HookBase* hook : platform::HookBase::All()) registry.insert(hook->Name());

  EXPECT_TRUE(wrong.empty()) << wrong.front();
  EXPECT_EQ(code, table) << "in the code, not in the table:" << Difference(code, table)
                         << "\nin the table, not in the code:" << Difference(table, code);
  EXPECT_EQ(registry, table) << "registered, not in the table:" << Difference(registry, table)
                             << "\nin the table, not registered:" << Difference(table, registry);

  ConnectLayers([] {});
  for (const platform::HookBase* hook : platform::HookBase::All())
    EXPECT_TRUE(hook->Connected()) << hook->Name() << " is left empty by ConnectLayers";
  DisconnectLayers();
  for (const platform::HookBase* hook : platform::HookBase::All())
    EXPECT_FALSE(hook->Connected()) << hook->Name() << " is still connected after DisconnectLayers";
}

}  // namespace
}  // namespace kelvora
