// SPDX-License-Identifier: GPL-3.0-or-later
// kelvora-strings: the strings file's tool.
//   kelvora-strings save OUT.xml    [--from FILE]   rewrite the store as XML (root "Cadenas")
//   kelvora-strings export OUT.csv  [--from FILE]   one CSV column per language, for translators
//   kelvora-strings check           [--from FILE]   list the entries that lack a language
// The input is XML/cadenas of the source tree ($KELVORA_SOURCE_DIR, else the working folder)
// unless --from names another file. Exit status: 0 done, 1 problems found or a write failed,
// 2 wrong usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "language/LocalizationManager.h"
#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace {

using kelvora::LocalizationManager;
using kelvora::platform::LogCapture;
using kelvora::platform::LogLevel;
using kelvora::platform::Resources;

int Usage() {
  std::cerr << "usage: kelvora-strings save OUT.xml [--from FILE]\n"
               "       kelvora-strings export OUT.csv [--from FILE]\n"
               "       kelvora-strings check [--from FILE]\n";
  return 2;
}

// Loads the store; false when the file was missing, malformed or had entries that were skipped.
bool LoadStore(const std::string& from) {
  std::string asset = "XML/cadenas";
  if (!from.empty()) {
    std::filesystem::path file = std::filesystem::absolute(from);
    Resources::ClearRoots();
    Resources::AddRoot(file.parent_path());
    asset = file.filename().string();
  }
  LogCapture log(true);
  LocalizationManager::Load(asset);
  for (const auto& line : log.Lines()) {
    if (line.level != LogLevel::Info) return false;
  }
  return true;
}

int Check() {
  std::vector<std::string> codes = {LocalizationManager::KeyLanguage};
  for (const auto& code : LocalizationManager::AvailableLanguages()) codes.push_back(code);
  int incomplete = 0;
  for (const auto& entry : *LocalizationManager::Strings()) {
    std::string missing;
    for (const auto& code : codes) {
      const std::string* text = entry.Find(code);
      if (text == nullptr || text->empty()) missing += (missing.empty() ? "" : " ") + code;
    }
    if (missing.empty()) continue;
    ++incomplete;
    std::string key = *entry.Find(LocalizationManager::KeyLanguage);
    for (std::size_t at = key.find('\n'); at != std::string::npos; at = key.find('\n', at + 2)) {
      key.replace(at, 1, "\\n");
    }
    std::cout << "\"" << key << "\": missing " << missing << "\n";
  }
  std::cout << LocalizationManager::Strings()->size() << " entries, " << incomplete
            << " without all " << codes.size() << " languages\n";
  return incomplete == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::string from;
  std::vector<std::string_view> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--from") {
      if (i + 1 >= args.size()) return Usage();
      from = std::string(args[++i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.empty()) return Usage();
  std::string_view command = positional[0];
  bool clean = LoadStore(from);
  if (command == "check" && positional.size() == 1) {
    int result = Check();
    return clean ? result : 1;
  }
  if ((command == "save" || command == "export") && positional.size() == 2) {
    std::filesystem::path out{std::string(positional[1])};
    bool written = command == "save" ? LocalizationManager::Save(out) : LocalizationManager::Export(out);
    if (!written) return 1;
    std::cout << "wrote " << LocalizationManager::Strings()->size() << " entries to " << out.string() << "\n";
    return 0;
  }
  return Usage();
}
