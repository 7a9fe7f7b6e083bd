// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/CartelFinal.h"

#include "gameplay/CapasNivel.h"
#include "gameplay/ShapeController.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Start looks up the animator and the music manager, and the trigger uses whichever of them it
// found.
void CartelFinal::Start() {
  if (platform::Transform* p = transform().parent()) _anim = p->gameObject().GetComponent<platform::Animator>();
  if (platform::Object* o = platform::Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
}

void CartelFinal::OnTriggerEnter(platform::Collider& other) {
  // Only the hero's body layer counts, so his detector, on a layer of its own, does not set off
  // the sign.
  if (_lanzado || other.gameObject().layer() != kCapaJugador) return;
  if (_anim) _anim->SetTrigger("Girar");
  if (_mm) _mm->DisparaSonido("Gong");
  _lanzado = true;
}

}  // namespace kelvora
