// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/SeleccionjugadorManager.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "menus/Boton.h"
#include "menus/MenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Handles a character pick in two steps: Seleccion settles which number stands, records it and
// sets up the play button, then the animator's clips call SeleccionarJugador to show it. Without
// an animator, Seleccion makes that second call itself. Both steps pass their number through
// Permitido, so they agree on the fallback to 0. Clips reach these methods through the operations
// named in the constructor, and _estado tells Update which way to slide the screen.
platform::Ref<SeleccionjugadorManager> SeleccionjugadorManager::s_instance;

SeleccionjugadorManager* SeleccionjugadorManager::Instance() { return s_instance.Get(); }

SeleccionjugadorManager::SeleccionjugadorManager() {
  // The number comes from the animation event being delivered; with no current event the operation
  // gets 0, the hero.
  auto entero = [] {
    const platform::AnimationEvent* e = platform::Animator::CurrentEvent();
    return e ? e->intParameter : 0;
  };
  DefineOperation("SeleccionarJugador", [this, entero] { SeleccionarJugador(entero()); });
  DefineOperation("Seleccion", [this, entero] { Seleccion(entero()); });
  DefineOperation("SeleccionJugadorAparecer", [this] { SeleccionJugadorAparecer(); });
  DefineOperation("SeleccionJugadorDesaparecer", [this] { SeleccionJugadorDesaparecer(); });
  DefineOperation("SeleccionJugadorResetear", [this] { SeleccionJugadorResetear(); });
  DefineOperation("_deseleccionar", [this] { _deseleccionar(); });
  DefineOperation("DesactivarPantallaSeleccionAvatar", [this] { DesactivarPantallaSeleccionAvatar(); });
  // Opening: the character the house plays with is the first pick.
  DefineOperation("_elegirActual", [this] {
    // Forgets the last pick first: Seleccion returns early on an unchanged pick, and a reopened
    // screen would not be set up again.
    _seleccionado = -1;
    Seleccion(_gm ? _gm->GetPersonaje(true) : 0);
  });
}

void SeleccionjugadorManager::OnEnable() { s_instance = this; }

void SeleccionjugadorManager::OnDisable() {
  // Another instance may have been enabled meanwhile and taken the place; its registration must
  // survive this one's shutdown.
  if (s_instance.Get() == this) s_instance.Reset();
}

void SeleccionjugadorManager::Start() {
  if (platform::Object* o = platform::Object::Find("GameManager")) _gm = o->GetComponent<KelvoraManager>();
  if (!_gm) {
    // In the menu, the menu itself hands over (through "quickLoadScene").
    if (MenuManager::Instance()) return;
    platform::Log::Warning("SeleccionjugadorManager: no game manager; loading company");
    LoadScene("company");
    return;
  }
  ActualizarBloqueos();
  _animator = gameObject().GetComponent<platform::Animator>();
}

void SeleccionjugadorManager::ActualizarBloqueos() {
  for (std::size_t k = 0; k < Jugadores.size(); ++k) {
    AvatarJugador& a = Jugadores[k];
    if (a.Jugador) a.Jugador->SetActive(false);
    if (a.Confirmado) a.Confirmado->SetActive(false);
    // The hero at index 0 has no lock to work out, but was hidden above like the rest until a pick
    // is shown.
    if (k == 0 || !a.IconoSeleccion) continue;
    const bool libre = DataManager::GetMinijuego(static_cast<int>(k));
    const platform::Color tinte = libre ? platform::Color(1, 1, 1, 1) : platform::Color(0.3f, 0.3f, 0.3f, 1);
    for (platform::SpriteRenderer* sr : a.IconoSeleccion->GetComponentsInChildren<platform::SpriteRenderer>(true)) sr->SetColor(tinte);
    // The grey tint is only the look; the collider is what makes a locked icon stop taking
    // touches.
    if (auto* c = a.IconoSeleccion->GetComponent<platform::Collider>()) c->SetEnabled(libre);
    if (platform::Transform* candado = a.IconoSeleccion->transform().Find("Candado")) candado->gameObject().SetActive(!libre);
  }
}

// The range is checked before the saved data is asked: 5 gives 0, and 2 stays 2 only once
// GetMinijuego(2) is true.
int SeleccionjugadorManager::Permitido(int seleccion) {
  if (seleccion < 0 || seleccion > 3) return 0;
  return seleccion != 0 && !DataManager::GetMinijuego(seleccion) ? 0 : seleccion;
}

void SeleccionjugadorManager::Seleccion(int seleccion) {
  const int pick = Permitido(seleccion);
  // Compared after the fallback, so picking a locked 2 while 0 is current gives 0 again and
  // restarts no animation.
  if (pick == _seleccionado) return;
  _seleccionado = pick;
  if (_animator) {
    _animator->SetInteger("EstadoSeleccion", pick);
    _animator->SetTrigger("CambioJugador");
  }
  // A second lock, apart from Permitido: a blocked character is still picked and shown, but cannot
  // be confirmed, and the character set for the run stays as it was.
  JugadorPermitido = !DataManager::GetBloqueoPersonaje(pick);
  if (!JugadorPermitido) {
    if (BotonPlay) {
      BotonPlay->Entrada.clear();
      if (auto* sr = BotonPlay->gameObject().GetComponent<platform::SpriteRenderer>()) sr->SetEnabled(false);
    }
  } else {
    // For this run only: the saved character of the house stays as it is.
    if (_gm) _gm->SetPersonajeMinijuego(pick);
    if (BotonPlay) {
      BotonPlay->Entrada = "confirmar-avatar";
      if (auto* sr = BotonPlay->gameObject().GetComponent<platform::SpriteRenderer>()) sr->SetEnabled(true);
    }
  }
  if (!_animator) SeleccionarJugador(pick);
}

void SeleccionjugadorManager::SeleccionarJugador(int numJugador) {
  // Checked again because the number may come straight from a clip. JugadorPermitido is not worked
  // out here: Seleccion must have run for this pick first.
  const int pick = Permitido(numJugador);
  for (std::size_t j = 0; j < Jugadores.size(); ++j) {
    const bool es = static_cast<int>(j) == pick;
    if (Jugadores[j].Jugador) Jugadores[j].Jugador->SetActive(es);
    if (Jugadores[j].Confirmado) Jugadores[j].Confirmado->SetActive(es);
  }
  if (_gm && NumeroEstrellas) NumeroEstrellas->SetText(std::to_string(_gm->GetEstrellasNecesarias(pick)));
  if (BotonSeleccionado) BotonSeleccionado->SetActive(JugadorPermitido);
  if (IndicadorNoSeleccionado) IndicadorNoSeleccionado->SetActive(!JugadorPermitido);
}

void SeleccionjugadorManager::DesactivarPantallaSeleccionAvatar() { gameObject().SetActive(false); }

void SeleccionjugadorManager::DesactivarValorar() {
  if (BotonSeleccionado) BotonSeleccionado->SetActive(true);
  if (IndicadorNoSeleccionado) IndicadorNoSeleccionado->SetActive(false);
  if (BotonPlay) BotonPlay->Entrada = "confirmar-avatar";
}

void SeleccionjugadorManager::Update() {
  if (_estado == 0) return;
  const platform::Vector3 objetivo = _estado == 1 ? _posicionEstado1 : _posicionEstado0;
  // Covers a share of the remaining distance each frame: with _damping 8, a 0.02 s frame covers
  // 0.16 of it. A 0.5 s frame would give 4, and the clamp to 1 lands on the target instead of
  // beyond it.
  const float f = std::clamp(platform::Time::DeltaTime() * _damping, 0.f, 1.f);
  const platform::Vector3 p = transform().position();
  transform().SetPosition(p + (objetivo - p) * f);
}

}  // namespace kelvora
