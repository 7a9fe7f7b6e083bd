// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typed form of the strings file (root "ColCadenas", element "Cadenas", "Cadena" items), read
// by tools. The game reads the file through LocalizationManager instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/Cadena.h"

namespace kelvora {

struct ContenedorCadenas {
  std::vector<Cadena> Cadenas;

  /// Reads the text asset "XML/cadenas". Nothing when it is missing or its root is not
  /// "ColCadenas"; malformed XML also gives nothing, with the parser's message in `parseError`.
  static std::optional<ContenedorCadenas> Load(std::string* parseError = nullptr);
  /// The same over a document's text.
  static std::optional<ContenedorCadenas> FromText(std::string_view xml, std::string* parseError = nullptr);
};

}  // namespace kelvora
