// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ArrastrePieza.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "zone/ToquesZona.h"

namespace kelvora {
using platform::Vector3;

// Lets one finger drag a piece, flies it home once it has been left alone, and swells it when it
// celebrates. Update first deals with the finger, through Pulsar and Arrastrar, and then runs at
// most one state, in fixed order: celebrating, dragged, returning. The state flags decide which,
// and _dedo holds the finger's id, negative while there is none.
ArrastrePieza::ArrastrePieza() {
  DefineOperation("ActualizaPosicionInicial", [this] { ActualizaPosicionInicial(); });
  DefineOperation("Celebrar", [this] { Celebrar(); });
}

void ArrastrePieza::Awake() {
  escalaInicial = transform().localScale();
  posInicial = transform().position();
}

void ArrastrePieza::ActualizaPosicionInicial() { posInicial = transform().position(); }

void ArrastrePieza::Celebrar() {
  volviendo = false;
  moviendo = false;
  // Once placed, the rest timer in Update no longer sends the piece home.
  colocada = true;
  celebrando = true;
  progresoCelebracion = 0;
}

bool ArrastrePieza::activa() const {
  auto* c = gameObject().GetComponent<platform::Collider>();
  return c && c->enabled();
}

void ArrastrePieza::Pulsar(platform::Vector2 pantalla) {
  const Vector3 pos = transform().position();
  screenPoint = {pantalla.x, pantalla.y, pos.z};
  const Vector3 bajo = ToquesZona::Mundo(pantalla);
  // Keeps the grabbed point under the finger: a piece at x 3 touched at 2.5 stores 0.5, which
  // Arrastrar adds back.
  offset = {pos.x - bajo.x, pos.y - bajo.y, 0};
  TraerAlFrente();
}

void ArrastrePieza::Arrastrar(platform::Vector2 pantalla) {
  volviendo = false;
  moviendo = true;
  ultimoMovimiento = platform::Time::TimeSinceLevelLoad();
  const float w = platform::Input::ScreenWidth(), h = platform::Input::ScreenHeight();
  // The inner max keeps the upper bound from falling below the lower one on a very small screen,
  // where std::clamp would be undefined.
  posicion_raton_x = std::clamp(pantalla.x, kMargenLados, std::max(kMargenLados, w - kMargenLados));
  posicion_raton_y = std::clamp(pantalla.y, kMargenAbajo, std::max(kMargenAbajo, h - kMargenArriba));
  if (!activa()) return;
  const Vector3 w3 = ToquesZona::Mundo({posicion_raton_x, posicion_raton_y});
  // Depth stays where bringing the piece to the front put it.
  transform().SetPosition({w3.x + offset.x, w3.y + offset.y, transform().position().z});
}

void ArrastrePieza::Update() {
  // A piece whose collider is switched off while held is let go before the touch is read.
  if (_dedo >= 0 && !activa()) Soltar();
  if (_dedo >= 0) {
    if (const platform::Touch* t = ToquesZona::Dedo(_dedo))
      Arrastrar(t->position);
    else
      _dedo = -1;
  } else if (activa()) {
    for (int id : ToquesZona::NuevosSobre(gameObject())) {
      const platform::Touch* t = ToquesZona::Dedo(id);
      if (!t) continue;
      _dedo = id;
      Pulsar(t->position);
      Arrastrar(t->position);
      // One finger is enough; other new touches on the piece are passed over.
      break;
    }
  }

  const float dt = platform::Time::DeltaTime();
  if (celebrando) {
    progresoCelebracion = std::min(2.f, progresoCelebracion + 6 * dt);
    const float p = progresoCelebracion;
    // A parabola over progress 0 to 2: scale factor 1 at 0, 2 at 1 and 1 again at 2. At 6 units
    // per second that takes a third of a second.
    transform().SetLocalScale(escalaInicial * (2 - (p - 1) * (p - 1)));
    if (progresoCelebracion >= 2) {
      celebrando = false;
      progresoCelebracion = 0;
      transform().SetLocalScale(escalaInicial);
    }
  } else if (moviendo && !colocada) {
    // The dragged state outlasts the finger by tiempoReposo seconds, counted from the last drag,
    // so a piece just released does not fly off at once.
    if (_dedo < 0 && platform::Time::TimeSinceLevelLoad() - ultimoMovimiento > tiempoReposo) {
      volviendo = true;
      moviendo = false;
    }
  } else if (volviendo) {
    const Vector3 pos = transform().position();
    // Home is taken at the piece's present depth, so the flight leaves z alone and the arrival
    // test measures only x and y.
    const Vector3 casa{posInicial.x, posInicial.y, pos.z};
    const Vector3 nueva = Vector3::MoveTowards(pos, casa, kVelocidadVuelta * dt);
    transform().SetPosition(nueva);
    if (Vector3::Distance(nueva, casa) < kLlegada) volviendo = false;
  }
}

}  // namespace kelvora
