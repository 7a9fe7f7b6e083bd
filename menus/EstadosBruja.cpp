// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/EstadosBruja.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Turns animation events and direct calls into animator parameters. Events carry the state number
// in their integer parameter, direct callers pass it as an argument, and both end in the same
// methods, which do nothing without an animator.
EstadosBruja::EstadosBruja() {
  auto entero = [] {
    const platform::AnimationEvent* e = platform::Animator::CurrentEvent();
    // Run outside an animation event, the operation uses state 1.
    return e ? e->intParameter : 1;
  };
  DefineOperation("EstablecerEstado", [this, entero] { EstablecerEstado(entero()); });
  DefineOperation("IniciarTransformacion", [this, entero] { IniciarTransformacion(entero()); });
  DefineOperation("AvanzarPaso", [this] { AvanzarPaso(); });
  DefineOperation("FinEstado", [this] { FinEstado(); });
}

void EstadosBruja::Awake() { _animator = gameObject().GetComponent<platform::Animator>(); }

void EstadosBruja::EstablecerEstado(int estado) {
  if (!_animator) return;
  // Written before the trigger, so that a transition it fires already finds the new state.
  _animator->SetInteger("Estado", estado);
  _animator->SetTrigger("EstablecerEstado");
}

void EstadosBruja::IniciarTransformacion(int estado) {
  if (!_animator) return;
  _animator->SetInteger("Estado", estado);
  _animator->SetTrigger("IniciarTransformacion");
}

void EstadosBruja::AvanzarPaso() {
  if (_animator) _animator->SetTrigger("Paso");
}

}  // namespace kelvora
