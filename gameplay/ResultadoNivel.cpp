/*
 * Chooses the title whenever the component is enabled, then polls the star count every frame and
 * rewrites the label only when the number has changed.
 */
#include "gameplay/ResultadoNivel.h"

#include "gameplay/LevelManager.h"
#include "language/Localizator.h"
#include "platform/render/TextMesh.h"

namespace kelvora {

bool ResultadoNivel::ObjetivoAlcanzado() {
  LevelManager* lm = LevelManager::Instance();
  return !lm || lm->Reglas().ObjetivoAlcanzado();
}

void ResultadoNivel::OnEnable() {
  if (Titulo) Titulo->Localizar(ObjetivoAlcanzado() ? TituloSuperado : TituloCasi);
  // No count equals -1, so the call below writes the label even at zero stars.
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
