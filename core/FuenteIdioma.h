// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font used for one interface language.
#include <string>

namespace kelvora {

struct FuenteIdioma {
  /// Language code ("es", "jp", ...).
  std::string Idioma;
  /// Fontconfig pattern of the face ("Nunito:weight=bold", "Noto Sans CJK JP:weight=bold").
  std::string Fuente;
};

}  // namespace kelvora
