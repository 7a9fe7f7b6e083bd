// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks a Spanish text that reaches the screen through the localization by another road than a
// direct Localize/Localizar call (scene data, tables of keys, pop-up texts):
//   const char* textos[] = {TextoLocalizable("¡Muy bien!"), TextoLocalizable("¡Genial!")};
// The strings test collects these literals with the direct calls and checks each one is a key
// of XML/cadenas.xml, so write the literal inside the call.
namespace kelvora {

constexpr const char* TextoLocalizable(const char* clave) { return clave; }

}  // namespace kelvora
