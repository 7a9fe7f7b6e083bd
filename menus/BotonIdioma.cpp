// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonIdioma.h"

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/VoiceManager.h"
#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

// Shows which language is in use by the size of its button. Start compares the button's language
// with the current one, while Pulsar enlarges the pressed button, resets the others of its kind
// and hands the language to the menu. Blocked input is checked in OnTouched, not in Pulsar.
void BotonIdioma::Awake() { _escalaInicial = transform().localScale(); }

void BotonIdioma::Start() {
  if (KelvoraManager::Instance()) ComprobarActivacion();
}

void BotonIdioma::Agrandar() { transform().SetLocalScale(_escalaInicial * 1.4f); }

void BotonIdioma::ResetScale() { transform().SetLocalScale(_escalaInicial); }

void BotonIdioma::ComprobarActivacion() {
  const bool elegido = Voz ? (VoiceManager::VoiceEnabled() && Idioma == VoiceManager::VoiceLanguage())
                           : Idioma == DataManager::GetIdioma();
  if (elegido)
    Agrandar();
  else
    ResetScale();
}

void BotonIdioma::OnTouched() {
  if (MenuEnlaces::EntradaBloqueada()) return;
  Pulsar();
}

void BotonIdioma::Pulsar() {
  // With an empty Idioma the button is not enlarged, yet the others of its kind are still reset.
  if (!Idioma.empty()) Agrandar();
  for (const auto& o : gameObject().scene().objects())
    for (BotonIdioma* b : o->GetComponents<BotonIdioma>())
      if (b != this && b->Voz == Voz) b->ResetScale();
  MenuManager* menu = MenuManager::Instance();
  if (Voz) {
    if (menu) menu->CambiarIdiomaVoz(Idioma);
    return;
  }
  if (menu) menu->CambiarIdioma(Idioma);
  // The linked button must itself be a voice button: its Pulsar returns before this line, so the
  // chain ends after one step.
  if (BotonVozEnlazado && BotonVozEnlazado->Voz && VoiceManager::VoiceEnabled()) BotonVozEnlazado->Pulsar();
}

}  // namespace kelvora
