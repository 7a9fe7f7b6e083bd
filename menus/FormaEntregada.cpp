// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/FormaEntregada.h"

#include "core/KelvoraManager.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"

namespace kelvora {

// Loops a delivered shape's bounce through named, delayed operations. Awake dresses the sprite
// with the shape and colour the game manager holds; Comenzar raises _repetir and queues the first
// lanzarAnimacion, and finAnimacion queues the next while the flag is up. Parar lowers it, which
// ends the loop.
FormaEntregada::FormaEntregada() {
  DefineOperation("lanzarAnimacion", [this] { lanzarAnimacion(); });
  DefineOperation("finAnimacion", [this] { finAnimacion(); });
  DefineOperation("Parar", [this] { Parar(); });
}

void FormaEntregada::Awake() {
  if (platform::Object* o = platform::Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
  _sr = gameObject().GetComponentInChildren<platform::SpriteRenderer>(true);
  // With no manager or no delivered shape the sprite keeps the picture and colour set in the
  // scene.
  if (KelvoraManager* gm = KelvoraManager::Instance(); gm && _sr && !gm->FormaEntregada().empty()) {
    _sr->SetPicture(gm->FormaEntregada());
    _sr->SetColor(gm->ColorEntregado());
  }
  if (_sr) _sr->SetSortingLayerName("FX");
  if (ParticulasLlegada) ParticulasLlegada->SetSortingLayerName("FX");
  _anim = gameObject().GetComponent<platform::Animator>();
}

void FormaEntregada::Comenzar(float tiempo) {
  _repetir = true;
  // The random delay keeps several shapes started together from bouncing in step.
  Invoke("lanzarAnimacion", platform::Random::Range(0.f, 2.f));
  if (tiempo > 0) Invoke("Parar", tiempo);
}

void FormaEntregada::lanzarAnimacion() {
  if (ParticulasLlegada) ParticulasLlegada->Play();
  if (_anim) _anim->Play("EntregaForma");
}

void FormaEntregada::finAnimacion() {
  if (ParticulasLlegada) ParticulasLlegada->Play();
  if (_mm) _mm->DisparaSonido("Acierto");
  if (_repetir) Invoke("lanzarAnimacion", platform::Random::Range(0.5f, 1.5f));
}

// It clears the flag finAnimacion tests and cancels nothing: a bounce already queued or playing
// still runs to its end.
void FormaEntregada::Parar() { _repetir = false; }

}  // namespace kelvora
