// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/FrasesVoz.h"

#include "language/LocalizationManager.h"

namespace kelvora {
namespace {

// The caption of `clave` in `idioma`, or nullptr when the strings file has none.
const std::string* Leyenda(const std::string& clave, const std::string& idioma) {
  // The key is itself the caption in this language, so no strings are needed.
  if (idioma == LocalizationManager::KeyLanguage) return &clave;
  const std::vector<LocalizationString>* cadenas = LocalizationManager::Strings();
  if (cadenas == nullptr) return nullptr;
  for (const LocalizationString& cadena : *cadenas) {
    const std::string* es = cadena.Find(LocalizationManager::KeyLanguage);
    // The first entry matching the key decides, even when it lacks `idioma`.
    if (es != nullptr && *es == clave) return cadena.Find(idioma);
  }
  return nullptr;
}

}  // namespace

std::vector<FraseVoz> FrasesVozDichas(std::vector<std::string>* faltan) {
  std::vector<FraseVoz> frases = DefinicionesJuego::FrasesVoz();
  for (FraseVoz& f : frases) {
    // Phrases without a key keep their texto and are not reported.
    if (f.clave.empty()) continue;
    if (const std::string* leyenda = Leyenda(f.clave, f.idioma)) {
      f.texto = *leyenda;
    } else if (faltan) {
      // A key "Hola" without a "fr" caption is reported as "Hola (fr)"; the phrase stays in the
      // list, its texto unchanged.
      faltan->push_back(f.clave + " (" + f.idioma + ")");
    }
  }
  return frases;
}

}  // namespace kelvora
