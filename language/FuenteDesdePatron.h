// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's font tables (FuenteIdioma) name a face as a fontconfig pattern
// ("Noto Sans CJK JP:weight=bold:lang=ja"); the drawing layer takes a platform::Font.
#include <string_view>

#include "platform/render/Font.h"

namespace kelvora {

/// The family and the language of `patron`; other properties are left to the text's own style.
platform::Font FuenteDesdePatron(std::string_view patron);

}  // namespace kelvora
