// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Personajes.h"
#include "gameplay/CapasNivel.h"
#include "gameplay/LevelManager.h"
#include "gameplay/Peligro.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ShapeController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Collider;
using platform::Input;
using platform::TouchPhase;
using platform::Vector3;

namespace {

struct Cosa {
  float x, y;
  bool buena;
};

}  // namespace

float AutoplayBot::ElegirAltura(Vector3 heroe) const {
  std::vector<Cosa> cosas;
  const int mascara = Mascara(kCapaBuena) | Mascara(kCapaMala) | Mascara(kCapaPeligro);
  for (Collider* c : platform::Physics2D::OverlapAreaAll({heroe.x - 0.3f, -6}, {heroe.x + Alcance, 6}, mascara)) {
    const Vector3 p = c->gameObject().transform().position();
    if (auto* s = c->gameObject().GetComponent<ShapeController>()) {
      if (!s->visible() || !s->colliderActivo() || s->volando()) continue;
      cosas.push_back({p.x, p.y, s->buena() || s->estrella() || s->powerUP()});
    } else if (c->gameObject().GetComponentInParent<Peligro>() || c->gameObject().layer() == kCapaPeligro) {
      cosas.push_back({p.x, p.y, false});
    }
  }
  // The nearest good piece the hero can still reach (it climbs and falls about 2 units a second
  // while the world comes at it) sets the height; the ground is the fallback.
  LevelManager* lm = LevelManager::Instance();
  const float avance = lm ? std::max(1.f, lm->LevelSpeed() + lm->BonusSpeed()) : 6.f;
  float objetivo = -2.f;
  float mejor = 1e9f;
  bool alcanzable = false;
  for (const Cosa& c : cosas) {
    if (!c.buena || c.x < heroe.x - 0.3f) continue;
    const float dx = c.x - heroe.x;
    const bool llega = std::abs(c.y - heroe.y) <= 2.f * std::max(0.f, dx) / avance + 0.6f;
    if ((llega && !alcanzable) || (llega == alcanzable && dx < mejor)) {
      mejor = dx;
      objetivo = c.y;
      alcanzable = llega;
    }
  }
  // Bad things close ahead push the aim away from their height.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    bool movido = false;
    for (const Cosa& c : cosas) {
      if (c.buena || c.x - heroe.x > 3.5f || c.x < heroe.x - 0.3f) continue;
      if (std::abs(c.y - objetivo) < 1.2f) {
        objetivo = c.y >= objetivo ? c.y - 1.3f : c.y + 1.3f;
        if (objetivo < -3.2f) objetivo = c.y + 1.3f;
        if (objetivo > 3.f) objetivo = c.y - 1.3f;
        movido = true;
      }
    }
    if (!movido) break;
  }
  return std::clamp(objetivo, -3.2f, 3.f);
}

void AutoplayBot::Update() {
  LevelManager* lm = LevelManager::Instance();
  platform::Camera* cam = platform::Camera::Main();
  platform::Object* avatar = lm ? lm->GetAvatar() : nullptr;
  PlayerController* heroe = avatar ? avatar->GetComponentInChildren<PlayerController>() : nullptr;
  if (!lm || !cam || !heroe || lm->Reglas().juegoFinalizado() || lm->JuegoEnPausa()) {
    if (_pulsando && cam) Input::FeedTouch(0, TouchPhase::Ended, cam->WorldToScreen({-6, 0, 0}));
    _pulsando = false;
    return;
  }
  const Vector3 p = heroe->transform().position();
  _objetivo = ElegirAltura(p);
  // Each character answers the finger in its own way; before the level starts all climb only
  // while the screen is held.
  bool pulsar;
  float dedo = _objetivo + heroe->OffsetControl;
  const int personaje = heroe->Iniciado ? heroe->Personaje : (heroe->Personaje == kPersonajePequenno || heroe->Personaje == kPersonajeMadre ? 1 : 0);
  switch (personaje) {
    case 1: pulsar = p.y < _objetivo - 0.1f; break;
    case 2: pulsar = p.y > _objetivo + 0.1f; break;
    case 3: pulsar = true; break;
    default: pulsar = _objetivo > heroe->suelo() + 0.05f; break;
  }
  if (personaje == kPersonajePadre && _objetivo <= heroe->suelo()) dedo = heroe->suelo() - 1;
  // The finger stays over the hero, clear of the on-screen buttons at the top corners.
  const platform::Vector2 pantalla = cam->WorldToScreen({p.x, std::min(dedo, 3.2f), 0});
  if (pulsar)
    Input::FeedTouch(0, _pulsando ? TouchPhase::Moved : TouchPhase::Began, pantalla);
  else if (_pulsando)
    Input::FeedTouch(0, TouchPhase::Ended, pantalla);
  _pulsando = pulsar;
}

}  // namespace kelvora
