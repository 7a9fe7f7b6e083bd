// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ResultadoNivel.h"

#include "core/KelvoraManager.h"
#include "core/TipoMinijuego.h"
#include "gameplay/LevelManager.h"
#include "language/LocalizationManager.h"
#include "language/MusicManager.h"
#include "language/Localizator.h"
#include "platform/render/TextMesh.h"

namespace kelvora {

// Fills the end screen whenever it is enabled and decides whether the ending is a celebration.
// OnEnable sets the title and ribbon, then calls LateUpdate once so the star count is right
// immediately; later frames rewrite it when it changes. The static methods ask the LevelManager's
// rules afresh on each call, so their answer can change as late stars arrive.
bool ResultadoNivel::ObjetivoAlcanzado() {
  LevelManager* lm = LevelManager::Instance();
  return !lm || lm->Reglas().ObjetivoAlcanzado();
}

bool ResultadoNivel::HayQueCelebrar() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return false;
  // Reaching the objective counts in an ordinary level only, whereas a star counts in any kind.
  const bool objetivo = lm->minijuego() == kNivelNormal && lm->Reglas().ObjetivoAlcanzado();
  return objetivo || lm->Reglas().estrellas() > 0;
}

const char* ResultadoNivel::TemaFinal() { return HayQueCelebrar() ? "FanfarriaVictoriaCorta" : "MelodiaMarimbas"; }

void ResultadoNivel::OnEnable() {
  if (Titulo) Titulo->Localizar(ObjetivoAlcanzado() ? TituloSuperado : TituloCasi);
  // A star still flying to its counter when the level ended arrives by now: it is worth the
  // celebration it missed then.
  LevelManager* lm = LevelManager::Instance();
  // Once the balloons are active this is skipped, so the tune is not started again.
  if (lm && lm->minijuego() == kNivelNormal && HayQueCelebrar() && lm->Globos() && !lm->Globos()->activeSelf()) {
    lm->Globos()->SetActive(true);
    if (MusicManager* mm = MusicManager::Instance()) mm->CambiaA(TemaFinal());
  }
  if (Cinta) {
    const KelvoraManager* gm = KelvoraManager::Instance();
    const std::string nivel = gm ? gm->Nivel() : std::string();
    Cinta->SetText(nivel.empty() ? LocalizationManager::Localize(ClaveNivel, "")
                                 : LocalizationManager::Localize(ClaveNivel, "") + " " + nivel);
  }
  // Differs from 0, so even a result without stars writes its text.
  _mostradas = -1;
  LateUpdate();
}

void ResultadoNivel::LateUpdate() {
  LevelManager* lm = LevelManager::Instance();
  const int estrellas = lm ? lm->Reglas().estrellas() : 0;
  if (estrellas == _mostradas || !NumeroEstrellas) return;
  _mostradas = estrellas;
  NumeroEstrellas->SetText("× " + std::to_string(estrellas));
}

}  // namespace kelvora
