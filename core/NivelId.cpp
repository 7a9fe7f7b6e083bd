// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NivelId.h"

#include <charconv>

namespace kelvora {
namespace {

// Turns level ids from text into a NivelId and back. Parse cuts the text at the first '-' and
// passes each numeric side through Entero, which yields a value only when the whole piece is one
// int.
std::optional<int> Entero(std::string_view s) {
  int n = 0;
  auto [p, e] = std::from_chars(s.data(), s.data() + s.size(), n);
  // "3x" reads as 3 but leaves p short of the end; a number too big for int is reported in e.
  if (s.empty() || e != std::errc{} || p != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<NivelId> NivelId::Parse(std::string_view texto, std::string* error) {
  auto fallo = [&](std::string_view porque) -> std::optional<NivelId> {
    if (error) *error = "level \"" + std::string(texto) + "\" " + std::string(porque);
    return std::nullopt;
  };
  const auto guion = texto.find('-');
  if (guion == std::string_view::npos) return fallo("has no '-' (use W-S or W-mj)");
  const std::optional<int> bruja = Entero(texto.substr(0, guion));
  if (!bruja || *bruja < kPrimeraBruja || *bruja > kUltimaBruja) return fallo("names no witch 1 to 6");
  const std::string_view resto = texto.substr(guion + 1);
  if (resto == "mj") return Minijuego(*bruja);
  const std::optional<int> estado = Entero(resto);
  // A second '-' ends up in resto: "1--1" gives -1 and fails the range.
  if (!estado || *estado < 1 || *estado > kUltimoEstado) return fallo("names no state 1 to 9");
  return Nivel(*bruja, *estado);
}

std::string NivelId::Texto() const {
  return std::to_string(bruja) + (minijuego ? std::string("-mj") : "-" + std::to_string(estado));
}

}  // namespace kelvora
