// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Idiomas.h"

#include <algorithm>
#include <cctype>

#include "core/IdiomasVoz.h"

namespace kelvora {
namespace {


// Rounded Comfortaa covers Latin and Cyrillic; Noto CJK draws Chinese, Japanese and Korean. The
// rich-text font has no Cyrillic or CJK glyphs, so those languages show rich texts in English.
constexpr std::array<Idioma, 16> kIdiomas = {{
    {"es", "Español", IndiceVoz("es"), "Comfortaa:weight=bold:lang=es", "es", {"es"}},
    {"en", "English", IndiceVoz("en"), "Comfortaa:weight=bold:lang=en", "en", {"en"}},
    {"it", "Italiano", -1, "Comfortaa:weight=bold:lang=it", "it", {"it"}},
    {"fr", "Français", -1, "Comfortaa:weight=bold:lang=fr", "fr", {"fr"}},
    {"ru", "Русский", -1, "Comfortaa:weight=bold:lang=ru", "en", {"ru"}},
    {"de", "Deutsch", -1, "Comfortaa:weight=bold:lang=de", "de", {"de"}},
    {"sv", "Svenska", -1, "Comfortaa:weight=bold:lang=sv", "sv", {"sv"}},
    {"pt", "Português", -1, "Comfortaa:weight=bold:lang=pt", "pt", {"pt"}},
    {"no", "Norsk", -1, "Comfortaa:weight=bold:lang=nb", "no", {"no", "nb", "nn"}},
    {"fi", "Suomi", -1, "Comfortaa:weight=bold:lang=fi", "fi", {"fi"}},
    {"da", "Dansk", -1, "Comfortaa:weight=bold:lang=da", "da", {"da"}},
    {"cs", "简体中文", -1, "Noto Sans CJK SC:weight=bold:lang=zh-cn", "en", {"zh"}},
    {"ct", "繁體中文", -1, "Noto Sans CJK TC:weight=bold:lang=zh-tw", "en", {}},
    {"ko", "한국어", -1, "Noto Sans CJK KR:weight=bold:lang=ko", "en", {"ko"}},
    {"jp", "日本語", -1, "Noto Sans CJK JP:weight=bold:lang=ja", "en", {"ja"}},
    {"ca", "Català", IndiceVoz("ca"), "Comfortaa:weight=bold:lang=ca", "ca", {"ca"}},
}};

static_assert(kIdiomas[0].codigo == Idiomas::kIdiomaClave);

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a byte
// above 127 gives where char is signed.
std::string Minusculas(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Regions and scripts written in traditional characters.
bool Tradicional(std::string_view parte) {
  const std::string p = Minusculas(parte);
  return p == "tw" || p == "hk" || p == "mo" || p == "hant";
}

}  // namespace

std::span<const Idioma> Idiomas::Todos() { return kIdiomas; }

// The comparison is exact, so "ES" or "pt_BR" gives nullptr. The pointer refers into the constant
// table and stays valid for the whole run.
const Idioma* Idiomas::Buscar(std::string_view codigo) {
  auto it = std::find_if(kIdiomas.begin(), kIdiomas.end(), [&](const Idioma& i) { return i.codigo == codigo; });
  return it == kIdiomas.end() ? nullptr : &*it;
}

std::vector<FuenteIdioma> Idiomas::Fuentes() {
  std::vector<FuenteIdioma> out;
  for (const Idioma& i : kIdiomas) out.push_back({std::string(i.codigo), std::string(i.fuente)});
  return out;
}

// Joins both parts so that DesdeLocale holds all the rules: "zh" with "Hant_SG" becomes
// "zh_Hant_SG". An empty region leaves a trailing underscore, as in "de_", which the split there
// drops.
std::string_view Idiomas::DesdeSistema(std::string_view idioma, std::string_view region) {
  return DesdeLocale(std::string(idioma) + "_" + std::string(region));
}

std::string_view Idiomas::DesdeLocale(std::string_view locale) {
  // language[_-]Script-or-Region[_-]Region[.charset][@modifier]
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  const auto corte = locale.find_first_of("_-");
  const std::string iso = Minusculas(locale.substr(0, corte));
  // This has to come before the table search. Unused iso slots are empty views, so an empty
  // language, as in "" or "_US", would match the first row and give "es".
  if (iso.empty()) return kIdiomaPorDefecto;
  if (iso == "zh") {
    // Any part naming a traditional script or region decides ("zh_Hant_SG" as well).
    std::string_view resto = corte == std::string_view::npos ? std::string_view{} : locale.substr(corte + 1);
    // Tests one part per turn: "zh_Hant_SG" stops at "Hant" with "ct", while "zh_CN" runs out of
    // parts and ends as "cs".
    while (!resto.empty()) {
      const auto fin = resto.find_first_of("_-");
      if (Tradicional(resto.substr(0, fin))) return "ct";
      resto = fin == std::string_view::npos ? std::string_view{} : resto.substr(fin + 1);
    }
    return "cs";
  }
  // Here iso is lower case, like the codes in the table. "nn_NO@euro" arrives as "nn" and finds
  // "no"; "C" arrives as "c", matches no row and gets the default.
  for (const Idioma& i : kIdiomas)
    if (std::find(i.iso.begin(), i.iso.end(), iso) != i.iso.end()) return i.codigo;
  return kIdiomaPorDefecto;
}

}  // namespace kelvora
