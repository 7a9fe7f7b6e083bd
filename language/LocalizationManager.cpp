// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/LocalizationManager.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include <pugixml.hpp>

#include "language/Idiomas.h"
#include "platform/base/Log.h"
#include "platform/base/Unicode.h"
#include "platform/services/Resources.h"
#include "platform/ui/Text.h"

namespace kelvora {
namespace {

using platform::Log;

// Holds one process-wide state: the current language, the translation store and the language
// listeners. Load reads and parses a strings asset, and CollectEntries fills the store from it,
// indexed by Spanish text. Localize, Save and Export load the standard asset themselves when there
// is no store yet, whereas Strings only reports what is there. SetLanguage stores the new language
// before it runs the listeners, so a listener that calls Localize already gets texts in that
// language.
struct Listener {
  LocalizationManager::ListenerId id;
  LocalizationManager::LanguageChangedAction action;
};

// The index holds positions, not pointers, because entries moves its elements as it grows. Entries
// are only appended, so a position stays right until the whole store is replaced.
struct Store {
  std::vector<LocalizationString> entries;
  // Spanish text -> index of its first entry; later duplicates are never consulted.
  std::unordered_map<std::string, std::size_t> firstByKey;
};

// An unset store means that no load was tried; a store without entries means that a load found
// nothing. The difference keeps a missing file from being read again at every lookup.
struct State {
  std::string language = LocalizationManager::KeyLanguage;
  std::optional<Store> store;
  std::vector<Listener> listeners;
  LocalizationManager::ListenerId nextId = 1;
};

// The state is built on the first call and copies KeyLanguage then, so that constant must already
// be initialised.
State& S() {
  static State state;
  return state;
}

constexpr const char* kStringsAsset = "XML/cadenas";
constexpr const char* kBom = "\xEF\xBB\xBF";

// The entry must have an "es" text, because key is dereferenced unchecked; CollectEntries sees to
// that. The order matters too: key points into entry, so it is used before the move, and size() is
// the new entry's position only until the push. For a repeated key try_emplace changes nothing, so
// the first entry goes on answering lookups.
void Append(Store& store, LocalizationString entry) {
  const std::string* key = entry.Find(LocalizationManager::KeyLanguage);
  store.firstByKey.try_emplace(*key, store.entries.size());
  store.entries.push_back(std::move(entry));
}

// Every "Cadena" element anywhere in the document, in document order.
void CollectEntries(const pugi::xml_node& node, Store& store, std::string_view path) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) == "Cadena") {
      LocalizationString entry;
      for (pugi::xml_attribute attribute : child.attributes()) {
        std::string code = attribute.name();
        // Attributes that are no language code are dropped here, so a later Save does not write
        // them back.
        if (!LocalizationManager::IsLanguageCode(code)) continue;
        if (!entry.Add(code, attribute.value())) {
          Log::Warning("LocalizationManager: " + std::string(path) + ": entry \"" +
                       std::string(child.attribute("es").value()) + "\" repeats \"" + code +
                       "\"; the first is kept");
        }
      }
      // Without the Spanish text there is no key to find the entry by, and Append and Export rely
      // on its presence.
      if (entry.Find(LocalizationManager::KeyLanguage) == nullptr) {
        Log::Warning("LocalizationManager: " + std::string(path) + ": an entry without \"es\" at offset " +
                     std::to_string(child.offset_debug()) + " is skipped");
      } else {
        Append(store, std::move(entry));
      }
    }
    // Runs for every element, "Cadena" included, so a nested entry is stored right after the one
    // around it.
    CollectEntries(child, store, path);
  }
}

// Writes `content` to a sibling file first, so a failed write never leaves half a file at `path`.
bool WriteReplacing(const std::filesystem::path& path, const std::string& content, const char* what) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::Error(std::string("LocalizationManager: cannot write the ") + what + " " + path.string());
      return false;
    }
    out << content;
    out.flush();
    // The flush brings out errors of buffered data, such as a full disk, while the old file is
    // still untouched.
    if (!out) {
      Log::Error(std::string("LocalizationManager: writing the ") + what + " " + path.string() + " failed");
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The inner block has closed the stream by now, so the complete content is handed over. The
  // temporary file lies in the same directory, which keeps the rename within one file system.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    Log::Error(std::string("LocalizationManager: cannot replace ") + path.string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string CsvField(std::string_view text) {
  std::string field;
  field.reserve(text.size() + 2);
  for (char c : text) {
    field += c;
    if (c == '"') field += '"';
  }
  if (text.find_first_of(",\n") != std::string_view::npos) field = '"' + field + '"';
  return field;
}

// The store, loaded from the strings file first when there is none yet.
const std::vector<LocalizationString>& Entries() {
  // Load creates the store before it reads anything, so the dereference below holds even when the
  // asset is missing or malformed.
  if (!S().store) LocalizationManager::Load(kStringsAsset);
  return S().store->entries;
}

}  // namespace

const std::string LocalizationManager::KeyLanguage{Idiomas::kIdiomaClave};

const std::vector<std::string>& LocalizationManager::AvailableLanguages() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const Idioma& i : Idiomas::Todos())
      if (i.codigo != Idiomas::kIdiomaClave) out.emplace_back(i.codigo);
    return out;
  }();
  return codes;
}

bool LocalizationManager::IsLanguageCode(std::string_view code) { return Idiomas::Buscar(code) != nullptr; }

const std::string& LocalizationManager::Language() { return S().language; }

void LocalizationManager::SetLanguage(std::string_view code) {
  State& state = S();
  if (code == state.language || !IsLanguageCode(code)) return;
  state.language = std::string(code);
  // A copy, so listeners may subscribe or unsubscribe while the event runs.
  std::vector<ListenerId> ids;
  ids.reserve(state.listeners.size());
  for (const Listener& listener : state.listeners) ids.push_back(listener.id);
  for (ListenerId id : ids) {
    // Each id is looked up afresh, because an earlier listener may have removed this one or made
    // the vector move its elements. A listener added during the dispatch is not in ids and first
    // runs at the next change.
    auto it = std::find_if(state.listeners.begin(), state.listeners.end(),
                           [id](const Listener& l) { return l.id == id; });
    if (it == state.listeners.end()) continue;
    LanguageChangedAction action = it->action;  // the listener may remove itself while running
    if (action) action();
  }
}

LocalizationManager::ListenerId LocalizationManager::AddOnLanguageChanged(LanguageChangedAction action) {
  State& state = S();
  ListenerId id = state.nextId++;
  state.listeners.push_back({id, std::move(action)});
  return id;
}

void LocalizationManager::RemoveOnLanguageChanged(ListenerId id) {
  auto& listeners = S().listeners;
  std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void LocalizationManager::Load(std::string_view path) {
  State& state = S();
  // Drops the old entries before reading, so both error returns leave an empty store rather than
  // the previous texts. References to old entries end here.
  state.store.emplace();
  std::optional<std::string> text = platform::Resources::LoadText(path);
  if (!text) {
    Log::Error("LocalizationManager: no strings file " + std::string(path) + "; texts stay in Spanish");
    return;
  }
  std::string valid = platform::Unicode::Sanitize(*text);
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(valid.data(), valid.size(), pugi::parse_default,
                                                       pugi::encoding_utf8);
  if (!parsed) {
    Log::Error("LocalizationManager: strings file " + std::string(path) + " is malformed (" +
               parsed.description() + " at offset " + std::to_string(parsed.offset) +
               "); texts stay in Spanish");
    return;
  }
  CollectEntries(document, *state.store, path);
}

std::string LocalizationManager::Localize(std::string_view sourceString, std::string_view targetLanguage) {
  State& state = S();
  std::string target = targetLanguage.empty() ? state.language : std::string(targetLanguage);
  if (!state.store) Load(kStringsAsset);
  // Spanish needs no lookup: the key is the text, whether or not the store knows it.
  if (target == KeyLanguage) return std::string(sourceString);
  const Store& store = *state.store;
  auto found = store.firstByKey.find(std::string(sourceString));
  if (found == store.firstByKey.end()) return std::string(sourceString);
  // Only a missing attribute falls back to Spanish. A translation present but empty is returned as
  // an empty string.
  const std::string* text = store.entries[found->second].Find(target);
  return text != nullptr ? *text : std::string(sourceString);
}

std::string LocalizationManager::RichTextLanguage() {
  const std::string& current = S().language;
  const Idioma* idioma = Idiomas::Buscar(current);
  return idioma ? std::string(idioma->textoRico) : current;
}

std::string LocalizationManager::LocalizedStringAndFontToText(std::string_view stringToLocalize,
                                                              platform::Text& component) {
  std::string text = Localize(stringToLocalize, RichTextLanguage());
  component.SetText(text);
  return text;
}

std::string LocalizationManager::RemoveDiacritics(std::string_view text) {
  return platform::Unicode::StripMarks(text);
}

// Writes all entries directly under one root, duplicates included, each with its attributes in the
// order they were read. Nesting in the loaded file is not kept.
bool LocalizationManager::Save(const std::filesystem::path& path) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Cadenas");
  for (const LocalizationString& entry : Entries()) {
    pugi::xml_node node = root.append_child("Cadena");
    for (const auto& [code, text] : entry.localized) node.append_attribute(code.c_str()) = text.c_str();
  }
  // Collects the output in memory, so the whole document exists before WriteReplacing touches the
  // disk.
  struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
  } writer;
  document.save(writer, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
  return WriteReplacing(path, writer.out, "strings file");
}

bool LocalizationManager::Export(const std::filesystem::path& path) {
  const auto& codes = AvailableLanguages();
  std::string csv = kBom;
  csv += KeyLanguage;
  for (const std::string& code : codes) csv += "," + code;
  csv += '\n';
  for (const LocalizationString& entry : Entries()) {
    csv += CsvField(*entry.Find(KeyLanguage));
    for (const std::string& code : codes) {
      csv += ',';
      // A missing translation still gets its comma, so later columns keep their place: an entry
      // with only "es" and "it" starts "Sol,,Sole".
      if (const std::string* text = entry.Find(code)) csv += CsvField(*text);
    }
    csv += '\n';
  }
  return WriteReplacing(path, csv, "strings table");
}

const std::vector<LocalizationString>* LocalizationManager::Strings() {
  const State& state = S();
  return state.store ? &state.store->entries : nullptr;
}

// nextId keeps counting, so an id handed out before the reset cannot remove a listener added after
// it. The next Localize loads the strings again.
void LocalizationManager::Reset() {
  State& state = S();
  state.language = KeyLanguage;
  state.store.reset();
  state.listeners.clear();
}

}  // namespace kelvora
