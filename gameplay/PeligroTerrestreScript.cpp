#include "gameplay/PeligroTerrestreScript.h"

#include "core/KelvoraManager.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"

namespace kelvora {

void PeligroTerrestreScript::Start() {
  KelvoraManager* gm = KelvoraManager::Instance();
  auto* anim = gameObject().GetComponent<platform::Animator>();
  if (gm && anim) anim->SetInteger("NumeroBruja", gm->BrujaSeleccionada);
}

}  // namespace kelvora
