// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/GroupController.h"

#include "gameplay/FXPool.h"
#include "gameplay/FeedbackTexto.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ShapeController.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Object;

// Turns the catches of one formation of pieces into points, stars or power-ups for the level.
// Awake gathers the ShapeController children and gives them this group, so a piece can report
// through FormaRecogida before Start has run. SetForma and SetPowerUP fix what a catch is worth,
// and Start looks up the level and the two completion effects. Update puts a group that has slid
// past x = -25 ahead again, which pooled minigame groups skip.
void GroupController::Awake() {
  _shapeControllers = gameObject().GetComponentsInChildren<ShapeController>(true);
  // Pieces may report before the group's first frame (a power-up touched at once).
  for (ShapeController* s : _shapeControllers) s->SetGrupo(this);
  _numFormas = static_cast<int>(_shapeControllers.size());
  _formasRestantes = _numFormas;
}

void GroupController::Start() {
  if (Object* lm = Object::Find("LevelManager")) _levelManager = lm->GetComponent<LevelManager>();
  _numFormas = 0;
  for (ShapeController* s : _shapeControllers) {
    s->SetGrupo(this);
    ++_numFormas;
  }
  _formasRestantes = _numFormas;
  if (_levelManager) {
    if (Object* o = Object::Find("FXPoolGrupo")) _fxPool = o->GetComponent<FXPool>();
    if (Object* o = Object::Find("FeedbackTextos")) _ftFeedback = o->GetComponent<FeedbackTexto>();
  }
}

void GroupController::AplicarEscala(float escala) {
  for (ShapeController* s : _shapeControllers) s->AplicarEscala(escala);
}

void GroupController::SetForma(int forma, int color, bool buena, bool movimiento, bool estrella, bool animal) {
  _correcto = buena;
  _estrella = estrella;
  for (ShapeController* s : _shapeControllers) s->SetForma(forma, color, buena, movimiento, estrella, animal);
}

void GroupController::SetPowerUP(int powerUP) {
  _powerUP = powerUP;
  // Only the first piece carries the power-up, while the group keeps the number for FormaRecogida.
  if (!_shapeControllers.empty()) _shapeControllers.front()->SetPowerUP(powerUP);
}

void GroupController::FormaRecogida() {
  // _levelManager is filled in Start, so an earlier catch goes through the static instance.
  LevelManager* lm = _levelManager ? _levelManager.Get() : LevelManager::Instance();
  if (!lm) return;
  // The order decides: a power-up number of 0 or more wins over a star, and a star over a correct
  // piece. A wrong piece matches no branch and scores nothing here.
  if (_powerUP >= 0) {
    lm->AplicarPowerUP(_powerUP);
  } else if (_estrella) {
    // A correct star flies like a correct piece but still counts as a star.
    lm->SumarEstrella(false);
  } else if (_correcto) {
    lm->SumarPuntos(1);
    if (_numFormas >= 2) {
      _formasRestantes -= 1;
      if (_formasRestantes == 0) {
        // The last piece of a group pays the group's size again: five pieces give 5 single points
        // and then 5 more. A lone piece gets no bonus.
        lm->SumarPuntos(_numFormas);
        if (_fxPool) _fxPool->PlayFX(nullptr);
        if (_ftFeedback) _ftFeedback->Lanzar();
      }
    }
  }
}

void GroupController::ActivarTodos() {
  for (ShapeController* s : _shapeControllers) s->Activar();
  // Reactivated pieces can be caught again, so the completion count starts over with them.
  _formasRestantes = _numFormas;
}

void GroupController::ActivarColliders() {
  for (ShapeController* s : _shapeControllers) s->ActivarCollider();
}

void GroupController::Update() {
  if (Minijuego) return;
  LevelManager* lm = _levelManager.Get();
  if (!lm) return;
  platform::Vector3 p = transform().position();
  if (p.x < -25) {
    p.x = lm->_GetAvance() - 25;
    transform().SetPosition(p);
    ActivarColliders();
  }
}

}  // namespace kelvora
