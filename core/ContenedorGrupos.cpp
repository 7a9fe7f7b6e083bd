// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ContenedorGrupos.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <pugixml.hpp>

#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

// The result is a view into s and must not outlive its text. " 12\n" gives "12"; text of blanks
// alone gives an empty view.
std::string_view Recortar(std::string_view s) {
  constexpr std::string_view kBlancos = " \t\r\n";
  const auto a = s.find_first_not_of(kBlancos);
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(kBlancos);
  return s.substr(a, b - a + 1);
}

// Empty text reads as 0; anything that is not a 32-bit whole number is a schema error.
bool LeerEntero(std::string_view texto, int& out) {
  texto = Recortar(texto);
  if (texto.empty()) {
    out = 0;
    return true;
  }
  // from_chars takes a minus sign but not a plus, so "+5" would be refused without this.
  if (texto.front() == '+') texto.remove_prefix(1);
  long long v = 0;
  // Parsing in 64 bits lets "3000000000" be read and then refused by the int range. "12a" stops at
  // the "a", so ptr falls short of the end and it is refused too. On failure out keeps its former
  // value.
  auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (ec != std::errc() || ptr != texto.data() + texto.size() || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

// A failed read yields 0 and records only the first error, so the caller can read many fields and
// test error once. An absent attribute or element reads as empty text, hence 0 without an error.
struct Lector {
  std::string error;

  int Atributo(const pugi::xml_node& nodo, const char* nombre) {
    int v = 0;
    if (!LeerEntero(nodo.attribute(nombre).value(), v) && error.empty())
      error = std::string("attribute \"") + nombre + "\" is not a whole number";
    return v;
  }
  int Hijo(const pugi::xml_node& nodo, const char* nombre) {
    int v = 0;
    if (!LeerEntero(nodo.child(nombre).text().get(), v) && error.empty())
      error = std::string("element \"") + nombre + "\" is not a whole number";
    return v;
  }
};

}  // namespace

std::optional<ContenedorGrupos> ContenedorGrupos::Parse(std::string_view xml, std::string* error) {
  auto fallo = [&](std::string why) -> std::optional<ContenedorGrupos> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed)
    return fallo(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
  const pugi::xml_node raiz = doc.document_element();
  if (std::string_view(raiz.name()) != "nivel")
    return fallo("root element is \"" + std::string(raiz.name()) + "\", not \"nivel\"");

  Lector lector;
  ContenedorGrupos c;
  c.ObjetivoFacil = lector.Atributo(raiz, "objetivofacil");
  c.ObjetivoNormal = lector.Atributo(raiz, "objetivonormal");
  c.Escenario = lector.Atributo(raiz, "escenario");
  c.GiroFormas = lector.Atributo(raiz, "giroformas");
  c.MovimientoVertical = lector.Atributo(raiz, "movimientovertical");
  c.MovimientoPowerUps = lector.Atributo(raiz, "movimientopowerups");
  c.DificultadPuzle = lector.Atributo(raiz, "dificultadpuzle");
  c.Minijuego = lector.Atributo(raiz, "minijuego");

  for (pugi::xml_node g : raiz.child("grupos").children("grupo")) {
    Grupo grupo;
    grupo.forma = g.child("forma").text().get();
    grupo.color = g.child("color").text().get();
    grupo.cantidad = lector.Hijo(g, "cantidad");
    grupo.tamanno = lector.Hijo(g, "tamanno");
    grupo.objetoantes = g.child("objetoantes").text().get();
    grupo.objetodespues = g.child("objetodespues").text().get();
    if (grupo.cantidad < 0) {
      // A negative count would unbalance the weighted draw of the layout; it places nothing.
      platform::Log::Warning("ContenedorGrupos: negative cantidad " +
                             std::to_string(grupo.cantidad) + " read as 0");
      grupo.cantidad = 0;
    }
    c.Grupos.push_back(std::move(grupo));
  }
  if (!lector.error.empty()) return fallo(lector.error);
  return c;
}

std::optional<ContenedorGrupos> ContenedorGrupos::Load(std::string_view strNivel, std::string* error) {
  // Cleared before the lookup, so a reason left by an earlier call is not taken for this one's
  // when the resource is missing.
  if (error) error->clear();
  std::string nombre = "XML/level-";
  nombre += strNivel;
  const std::optional<std::string> texto = platform::Resources::LoadText(nombre);
  if (!texto) return std::nullopt;
  std::string why;
  auto nivel = Parse(*texto, &why);
  if (!nivel && error) *error = nombre + ": " + why;
  return nivel;
}

int ContenedorGrupos::Objetivo() const {
  KelvoraManager* gm = KelvoraManager::Instance();
  if (!gm) return 0;
  // Only mode 1 uses ObjetivoNormal; every other mode number gets ObjetivoFacil.
  return gm->ModoJuego() == 1 ? ObjetivoNormal : ObjetivoFacil;
}

int ContenedorGrupos::TotalOcurrencias() const {
  long long total = 0;
  // Grupos is public and can change after Parse, so negatives are skipped here as well: 5 and -3
  // total 5. The 64-bit sum is capped at INT_MAX instead of overflowing.
  for (const Grupo& g : Grupos) total += g.cantidad > 0 ? g.cantidad : 0;
  return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool ContenedorGrupos::ImportaElColor() const {
  return std::any_of(Grupos.begin(), Grupos.end(), [](const Grupo& g) {
    const bool otraCosa = g.forma == "Gato" || g.forma == "Pajaro" || g.forma == "Bruja" || g.forma == "Diferente" ||
                          g.forma == "Estrella";
    return g.cantidad > 0 && !otraCosa && g.color != "Igual";
  });
}

}  // namespace kelvora
