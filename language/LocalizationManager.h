// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation store: every text the game shows is written in Spanish, and the Spanish text is
// the key of its translations in the strings file "XML/cadenas". Static service, main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "language/LocalizationString.h"

namespace kelvora {

namespace platform {
class Text;
}

class LocalizationManager {
public:
  using LanguageChangedAction = std::function<void()>;
  using ListenerId = std::size_t;

  /// "es": the language the keys are written in.
  static const std::string KeyLanguage;
  /// The fifteen other codes, in the order of the strings table's columns.
  static const std::vector<std::string>& AvailableLanguages();
  /// True for "es" and every code of AvailableLanguages.
  static bool IsLanguageCode(std::string_view code);

  /// The current language; "es" until set.
  static const std::string& Language();
  /// Makes `code` current and raises OnLanguageChanged before returning. The current code and
  /// codes outside the sixteen change nothing and raise nothing.
  static void SetLanguage(std::string_view code);

  /// OnLanguageChanged: subscribes `action`; the id removes it. Listeners run inside SetLanguage
  /// and may subscribe or unsubscribe there (a listener removed during a dispatch is not called).
  static ListenerId AddOnLanguageChanged(LanguageChangedAction action);
  static void RemoveOnLanguageChanged(ListenerId id);

  /// (Re)builds the store from the text asset at `path` ("XML/cadenas"). A missing or malformed
  /// file leaves the store empty (every text then shows in Spanish) with one error line.
  static void Load(std::string_view path);
  /// `sourceString` in `targetLanguage` ("" = the current one); the Spanish text itself when the
  /// store has no entry for it or the entry lacks that language. Loads "XML/cadenas" on demand.
  static std::string Localize(std::string_view sourceString, std::string_view targetLanguage);
  /// The language a rich UI text is shown in: "en" while the current language is "ru", "ct",
  /// "cs", "jp" or "ko" (scripts the rich-text font cannot draw), otherwise the current one.
  static std::string RichTextLanguage();
  /// Localizes for a rich UI text (RichTextLanguage), puts the result into `component` (which
  /// keeps its font) and returns it.
  static std::string LocalizedStringAndFontToText(std::string_view stringToLocalize, platform::Text& component);
  /// `text` without accents: form D, non-spacing marks dropped, form C ("Fácil" -> "Facil").
  static std::string RemoveDiacritics(std::string_view text);

  /// Writes the store as XML (root "Cadenas"), UTF-8 with a byte-order mark, replacing any file
  /// at `path`. False (with an error line) when it cannot be written.
  static bool Save(const std::filesystem::path& path);
  /// Writes the store as a comma-separated table, one column per language, UTF-8 with a
  /// byte-order mark, replacing any file at `path`. False (with an error line) on failure.
  static bool Export(const std::filesystem::path& path);

  /// The store in file order, or nullptr before the first load.
  static const std::vector<LocalizationString>* Strings();
  /// Forgets the store, the listeners and the language (back to "es"); for tests and tools.
  static void Reset();
};

}  // namespace kelvora
