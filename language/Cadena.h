// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the strings file in its typed form (tools): each field is the XML attribute named
// by its language code. The typed form has no Catalan field.
#include <string>

namespace kelvora {

struct Cadena {
  std::string CadenaES;  // "es"
  std::string CadenaEN;  // "en"
  std::string CadenaIT;  // "it"
  std::string CadenaFR;  // "fr"
  std::string CadenaDE;  // "de"
  std::string CadenaPT;  // "pt"
  std::string CadenaSV;  // "sv"
  std::string CadenaNO;  // "no"
  std::string CadenaRU;  // "ru"
  std::string CadenaFI;  // "fi"
  std::string CadenaDA;  // "da"
  std::string CadenaCS;  // "cs"
  std::string CadenaCT;  // "ct"
  std::string CadenaKO;  // "ko"
  std::string CadenaJP;  // "jp"
};

}  // namespace kelvora
