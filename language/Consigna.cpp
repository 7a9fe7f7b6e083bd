// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Consigna.h"

#include "language/Localizator.h"
#include "language/VoiceManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Enabling only sets a flag; the next Update clears it and speaks once, while a tap calls Decir
// directly.
void Consigna::Update() {
  if (!_pendiente) return;
  _pendiente = false;
  Decir();
}

void Consigna::Decir() {
  VoiceManager* voz = VoiceManager::Instance();
  if (!voz) return;
  std::string clave = Clave;
  // With neither key nor Localizator, nothing is said.
  if (clave.empty())
    if (auto* l = gameObject().GetComponent<Localizator>()) clave = l->_textoInicial;
  if (!clave.empty()) voz->SayInstruction(clave);
}

}  // namespace kelvora
