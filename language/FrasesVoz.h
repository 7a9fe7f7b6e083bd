// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of every voice clip of the definition tables. A shape, number, animal or colour says
// its caption as the strings file gives it in the voice language, so what a child reads under a
// picture and what the voice says are the same word.
#include <string>
#include <vector>

#include "core/DefinicionesJuego.h"

namespace kelvora {

/// DefinicionesJuego::FrasesVoz() with every caption put into its words (`texto`), from the
/// strings store as loaded. A key with no caption in a voice language is listed in `faltan`
/// ("Elipse (en)") and left without words.
std::vector<FraseVoz> FrasesVozDichas(std::vector<std::string>* faltan = nullptr);

}  // namespace kelvora
