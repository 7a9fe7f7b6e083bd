// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/ContenedorCadenas.h"

#include <pugixml.hpp>

#include "platform/services/Resources.h"

namespace kelvora {
namespace {

// Turns the strings XML into Cadena records. Load fetches the text and hands it to FromText, which
// walks the items and fills each record through a table pairing an attribute name with a pointer
// to member.
struct Field {
  const char* code;
  std::string Cadena::*member;
};

// A field of Cadena is read only if it has a row here.
constexpr Field kFields[] = {
    {"es", &Cadena::CadenaES}, {"en", &Cadena::CadenaEN}, {"it", &Cadena::CadenaIT},
    {"fr", &Cadena::CadenaFR}, {"de", &Cadena::CadenaDE}, {"pt", &Cadena::CadenaPT},
    {"sv", &Cadena::CadenaSV}, {"no", &Cadena::CadenaNO}, {"ru", &Cadena::CadenaRU},
    {"fi", &Cadena::CadenaFI}, {"da", &Cadena::CadenaDA}, {"cs", &Cadena::CadenaCS},
    {"ct", &Cadena::CadenaCT}, {"ko", &Cadena::CadenaKO}, {"jp", &Cadena::CadenaJP},
};

}  // namespace

std::optional<ContenedorCadenas> ContenedorCadenas::Load(std::string* parseError) {
  std::optional<std::string> text = platform::Resources::LoadText("XML/cadenas");
  if (!text) return std::nullopt;
  return FromText(*text, parseError);
}

std::optional<ContenedorCadenas> ContenedorCadenas::FromText(std::string_view xml, std::string* parseError) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default,
                                                       pugi::encoding_utf8);
  if (!parsed) {
    if (parseError != nullptr) {
      *parseError = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    }
    return std::nullopt;
  }
  pugi::xml_node root = document.document_element();
  // Unlike a parse failure, a wrong root leaves parseError untouched.
  if (std::string_view(root.name()) != "ColCadenas") return std::nullopt;
  ContenedorCadenas container;
  // A missing "Cadenas" element gives a null node with no children, so the result is an empty
  // container, not a failure.
  for (pugi::xml_node node : root.child("Cadenas").children("Cadena")) {
    Cadena& cadena = container.Cadenas.emplace_back();
    // An absent attribute reads as an empty string, the same as an empty translation.
    for (const Field& field : kFields) cadena.*field.member = node.attribute(field.code).value();
  }
  return container;
}

}  // namespace kelvora
