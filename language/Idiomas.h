// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sixteen interface languages in one table: the code the strings file and the saved data use,
// the name a parent reads, the voice that speaks it, its font, the language its rich texts fall back
// to, and the system locales it answers for. Every other place that needs one of these asks here.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FuenteIdioma.h"

namespace kelvora {

struct Idioma {
  /// "es", "en", ... "jp", "ca" (the strings file's attribute names).
  std::string_view codigo;
  /// The language's own name for itself ("Español", "日本語").
  std::string_view nombre;
  /// Index of its voice language (see core/IdiomasVoz.h), -1 when no voice speaks it.
  int voz;
  /// Fontconfig pattern of its face; the pattern's language lets fontconfig fall back to a face
  /// that covers the script when the named family is missing.
  std::string_view fuente;
  /// The language a rich UI text is shown in: the language itself, or "en" for scripts the
  /// rich-text font cannot draw.
  std::string_view textoRico;
  /// ISO 639 codes of the system languages that choose it ("nb" and "nn" choose "no").
  std::array<std::string_view, 3> iso;
};

class Idiomas {
public:
  /// "es": the language the strings file's keys are written in.
  static constexpr std::string_view kIdiomaClave = "es";
  /// What a device in a language the game does not speak gets.
  static constexpr std::string_view kIdiomaPorDefecto = "en";

  /// All sixteen, the key language first, then in the order of the strings table's columns.
  static std::span<const Idioma> Todos();
  /// The entry of `codigo`, or nullptr when the game has no such language.
  static const Idioma* Buscar(std::string_view codigo);
  /// The game's code for a system language and region ("de" -> "de", "ja" -> "jp", "nb" -> "no",
  /// "zh" + "TW"/"HK"/"MO"/"Hant"/"Hant_SG" -> "ct", other "zh" -> "cs"); "en" for any other
  /// language.
  static std::string_view DesdeSistema(std::string_view idioma, std::string_view region);
  /// The game manager's font list (KelvoraManager::FuentesIdioma): one record per language.
  static std::vector<FuenteIdioma> Fuentes();
  /// The same for a whole locale name ("pt_BR.UTF-8", "zh-Hant-HK", "nn_NO@euro", "C").
  static std::string_view DesdeLocale(std::string_view locale);
};

}  // namespace kelvora
