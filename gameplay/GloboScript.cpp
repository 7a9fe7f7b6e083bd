#include "gameplay/GloboScript.h"

#include "gameplay/LevelManager.h"
#include "language/MusicManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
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
  if (_psGlobo) _psGlobo->Play(true);
  if (_mm) _mm->DisparaSonido("Globo");
  if (_rgGlobo) _rgGlobo->SetGravityScale(0.5f);
  if (!EstrellaActivada) {
    if (_animator) _animator->SetTrigger("ExplosionGlobo");
    if (_psGlobo) _psGlobo->SetSortingLayerName("FX");
    return;
  }
  if (_animator) _animator->SetTrigger("ExplosionGloboEstrella");
  if (_mm) _mm->DisparaSonido("Acierto");
  if (_lm) _lm->SumarEstrella(true);
}

}  // namespace kelvora
