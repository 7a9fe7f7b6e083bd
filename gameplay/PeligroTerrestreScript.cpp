// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/PeligroTerrestreScript.h"

#include <algorithm>

#include "core/KelvoraManager.h"
#include "core/TipoMinijuego.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Start reads the level's minigame kind and the selected witch, then hands AnimalPara's choice to
// the animator; outside kMinijuegoAnimales that is the witch's own number.
int PeligroTerrestreScript::AnimalPara(int bruja, int minijuego) const {
  if (minijuego != kMinijuegoAnimales) return bruja;
  auto pieza = [&](int b) { return std::find(AnimalesComoPieza.begin(), AnimalesComoPieza.end(), b) != AnimalesComoPieza.end(); };
  for (int k = 0; k < 6; ++k) {
    // Wraps within 1 to 6: for bruja 5 it tries 5, 6, then 1.
    const int b = (bruja - 1 + k) % 6 + 1;
    if (!pieza(b)) return b;
  }
  // With all six listed as pieces, the witch keeps her own animal.
  return bruja;
}

void PeligroTerrestreScript::Start() {
  KelvoraManager* gm = KelvoraManager::Instance();
  auto* anim = gameObject().GetComponent<platform::Animator>();
  if (!gm || !anim) return;
  const int minijuego = gm->DefinicionNivel() ? gm->DefinicionNivel()->Minijuego : 0;
  anim->SetInteger("NumeroBruja", AnimalPara(gm->BrujaSeleccionada(), minijuego));
}

}  // namespace kelvora
