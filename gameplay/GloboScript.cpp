// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/GloboScript.h"

#include "platform/physics/Collider.h"

#include <algorithm>

#include "gameplay/LevelManager.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

void GloboScript::Awake() {
  if (platform::Object* o = platform::Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
  _animator = gameObject().GetComponent<platform::Animator>();
  if (FX_Globo) _psGlobo = FX_Globo->GetComponent<platform::ParticleEffect>();
  _rgGlobo = gameObject().GetComponent<platform::Rigidbody>();
}

void GloboScript::ActivarEstrella(LevelManager* levelManager) {
  EstrellaActivada = true;
  _lm = levelManager;
  if (Estrella) Estrella->SetActive(true);
}

void GloboScript::OnTouched() { Explotar(); }

void GloboScript::Explotar() {
  if (_explotado) return;
  _explotado = true;
  // Its remains fall through the others without catching the taps meant for them.
  for (platform::Collider* c : gameObject().GetComponents<platform::Collider>()) c->SetEnabled(false);
  if (_psGlobo) _psGlobo->Play(true);
  if (_mm) _mm->DisparaSonido("Globo");
  if (_rgGlobo) _rgGlobo->SetGravityScale(0.5f);
  if (!EstrellaActivada) {
    if (_animator) _animator->SetTrigger("ExplosionGlobo");
    // The burst stays with its balloon, in front of it: the balloons float over the end
    // screen, so the effects layer (under the screen's veil) would hide it.
    if (auto* globo = gameObject().GetComponent<platform::SpriteRenderer>(); _psGlobo && globo) {
      _psGlobo->SetSortingLayerName(globo->sortingLayerName());
      _psGlobo->SetSortingOrder(std::max(_psGlobo->sortingOrder(), globo->sortingOrder() + 3));
    }
    return;
  }
  if (_animator) _animator->SetTrigger("ExplosionGloboEstrella");
  if (_mm) _mm->DisparaSonido("Acierto");
  if (_lm) _lm->SumarEstrella(true);
}

}  // namespace kelvora
