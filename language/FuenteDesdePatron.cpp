// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/FuenteDesdePatron.h"

#include <string>

namespace kelvora {

// Splits a fontconfig pattern at its colons: the text before the first is the family, and of the
// properties after it only lang= is read, so "Comfortaa:weight=bold:lang=es" gives "Comfortaa" and
// "es".
platform::Font FuenteDesdePatron(std::string_view patron) {
  platform::Font font;
  std::size_t colon = patron.find(':');
  font.family = std::string(patron.substr(0, colon));
  while (colon != std::string_view::npos) {
    std::size_t next = patron.find(':', colon + 1);
    std::string_view property = patron.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1);
    if (property.starts_with("lang=")) font.language = std::string(property.substr(5));
    colon = next;
  }
  return font;
}

}  // namespace kelvora
