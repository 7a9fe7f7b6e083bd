// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhraseTable.h"

#include <set>

#include <nlohmann/json.hpp>

#include "language/FrasesVoz.h"

namespace kelvora::voicegen {
namespace {

// Bump when the processing of a clip changes, so every clip is made again.
constexpr const char* kVersionProceso = "4";

// A clip name becomes a file path, so it must be relative, with parts of letters, digits, '-' and
// '_' only: "voz/es/forma-circulo" passes, "voz//es" fails on its empty part.
bool NombreSeguro(const std::string& clip) {
  if (clip.empty() || clip.front() == '/' || clip.find('\\') != std::string::npos) return false;
  std::size_t inicio = 0;
  // With <=, a trailing slash is caught too: "voz/" leaves inicio at 4, its size, and the part
  // read there is empty. "voz" also moves inicio to 4, past its size of 3, and the loop ends.
  while (inicio <= clip.size()) {
    const std::size_t fin = std::min(clip.find('/', inicio), clip.size());
    const std::string parte = clip.substr(inicio, fin - inicio);
    if (parte.empty() || parte == "." || parte == "..") return false;
    for (char c : parte)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    inicio = fin + 1;
  }
  return true;
}

}  // namespace

std::string Frase::Huella() const {
  // Compared as a whole with the string kept in the manifest, so a new field, order or separator
  // here makes every clip be spoken again.
  return std::string(kVersionProceso) + "|" + voz.voz + "|" + std::to_string(voz.velocidad) + "|" +
         std::to_string(voz.tono) + "|" + texto;
}

std::optional<std::vector<Frase>> LeerFrases(const std::string& jsonFrases, std::string* error) {
  auto fallo = [&](const std::string& por) -> std::optional<std::vector<Frase>> {
    if (error) *error = por;
    return std::nullopt;
  };
  // With exceptions off, bad JSON comes back as a discarded value; this call is outside the try
  // below.
  nlohmann::json doc = nlohmann::json::parse(jsonFrases, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("voces") || !doc.contains("frases"))
    return fallo("the phrase file needs the objects \"voces\" and \"frases\"");

  std::map<std::string, Voz> voces;
  try {
    // "voz" is required, and at() throws without it; speed and pitch fall back to 140 and 50.
    for (const auto& [idioma, v] : doc["voces"].items())
      voces[idioma] = {v.at("voz").get<std::string>(), v.value("velocidad", 140), v.value("tono", 50)};

    std::vector<Frase> frases;
    // Sets `error` itself on failure, so its callers just return nullopt.
    auto anadir = [&](std::string clip, std::string idioma, std::string texto) -> bool {
      auto voz = voces.find(idioma);
      if (voz == voces.end()) {
        if (error) *error = "no voice for language \"" + idioma + "\" (clip " + clip + ")";
        return false;
      }
      frases.push_back({std::move(clip), std::move(idioma), std::move(texto), voz->second});
      return true;
    };
    std::vector<std::string> faltan;
    const std::vector<FraseVoz> palabras = FrasesVozDichas(&faltan);
    if (!faltan.empty()) return fallo("no caption to say for " + faltan.front() + " in the strings file");
    for (const FraseVoz& f : palabras)
      if (!anadir(f.clip, f.idioma, f.texto)) return std::nullopt;
    // The phrase key is outside and the language inside: "hola" with an "es" text becomes the clip
    // "voz/es/hola".
    for (const auto& [clave, porIdioma] : doc["frases"].items())
      for (const auto& [idioma, texto] : porIdioma.items())
        if (!anadir("voz/" + idioma + "/" + clave, idioma, texto.get<std::string>())) return std::nullopt;

    // Checked once both sources are in, so a prompt that takes the name of a table clip is refused
    // too.
    std::set<std::string> vistos;
    for (const Frase& f : frases) {
      if (!NombreSeguro(f.clip)) return fallo("unsafe clip name \"" + f.clip + "\"");
      if (f.texto.empty()) return fallo("clip " + f.clip + " has no words");
      if (!vistos.insert(f.clip).second) return fallo("clip " + f.clip + " is listed twice");
    }
    return frases;
  } catch (const std::exception& e) {
    // Missing keys and values of the wrong JSON type end up here.
    return fallo(e.what());
  }
}

}  // namespace kelvora::voicegen
