// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/ListaCreditos.h"

#include <pugixml.hpp>

#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora {

// Turns the credits XML into lists that can be searched. Cargar fetches the text from the
// resources and hands it to Leer, which reports bad XML or a wrong root through its optional error
// text and an empty result; Cargar logs either failure and returns an empty list, so its callers
// need no error path. Nombra then searches the stems Leer has split.
std::optional<ListaCreditos> ListaCreditos::Leer(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
  if (!r) {
    if (error) *error = r.description();
    return std::nullopt;
  }
  pugi::xml_node raiz = doc.child("Creditos");
  if (!raiz) {
    if (error) *error = "no <Creditos> element";
    return std::nullopt;
  }
  ListaCreditos l;
  l.juego = raiz.attribute("juego").as_string();
  l.autores = raiz.attribute("autores").as_string();
  auto leer = [](pugi::xml_node n) {
    Credito c{n.attribute("nombre").as_string(), n.attribute("licencia").as_string(), {}};
    std::string enlace = n.attribute("enlace").as_string();
    std::size_t inicio = 0;
    // Splits at commas and drops empty pieces: "a,,b" gives "a" from 0 to 1, nothing at 2, then
    // "b" from 3 to 4. With no comma left, fin is the text's length and the loop ends.
    while (inicio < enlace.size()) {
      const std::size_t fin = std::min(enlace.find(',', inicio), enlace.size());
      if (fin > inicio) c.enlace.push_back(enlace.substr(inicio, fin - inicio));
      inicio = fin + 1;
    }
    return c;
  };
  // Elements with another name are skipped without an error, and each list keeps the order of the
  // file.
  for (pugi::xml_node n : raiz.children()) {
    const std::string tipo = n.name();
    if (tipo == "Biblioteca") l.bibliotecas.push_back(leer(n));
    else if (tipo == "Fuente") l.fuentes.push_back(leer(n));
    else if (tipo == "Voz") l.voces.push_back(leer(n));
  }
  return l;
}

ListaCreditos ListaCreditos::Cargar() {
  const std::optional<std::string> texto = platform::Resources::LoadText("XML/creditos");
  if (!texto) {
    platform::Log::Warning("ListaCreditos: no credits file XML/creditos");
    return {};
  }
  std::string error;
  std::optional<ListaCreditos> l = Leer(*texto, &error);
  if (!l) {
    platform::Log::Warning("ListaCreditos: the credits file cannot be read: " + error);
    return {};
  }
  return *l;
}

// The match is exact and looks at libraries only, not at fonts or voices.
bool ListaCreditos::Nombra(std::string_view stem) const {
  for (const Credito& c : bibliotecas)
    for (const std::string& e : c.enlace)
      if (e == stem) return true;
  return false;
}

}  // namespace kelvora
