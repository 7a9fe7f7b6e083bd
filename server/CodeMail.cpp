// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/CodeMail.h"

namespace kelvora::server {

// Writes the subject and body of the code mail in Spanish, Catalan or English; both methods
// compare `lang` exactly, so "es-ES" or an empty string gets English, and a new language needs a
// branch in each.
std::string CodeMail::Subject() const {
  if (lang == "es") return "Tu código de Kelvora";
  if (lang == "ca") return "El teu codi de Kelvora";
  return "Your Kelvora code";
}

std::string CodeMail::Body() const {
  std::string minutes = std::to_string(validMinutes);
  if (lang == "es")
    return "Tu código de Kelvora es " + code + ".\r\nEs válido durante " + minutes +
           " minutos y solo una vez.\r\n";
  if (lang == "ca")
    return "El teu codi de Kelvora és " + code + ".\r\nÉs vàlid durant " + minutes +
           " minuts i només una vegada.\r\n";
  return "Your Kelvora code is " + code + ".\r\nIt is valid for " + minutes + " minutes, once.\r\n";
}

}  // namespace kelvora::server
