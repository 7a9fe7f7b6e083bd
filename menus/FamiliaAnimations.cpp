// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/FamiliaAnimations.h"

#include "language/MusicManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Registers the two sounds as named operations and plays them through the MusicManager that Start
// looks up by object name; until Start has found one, both do nothing.
FamiliaAnimations::FamiliaAnimations() {
  DefineOperation("SonarEntrada", [this] { SonarEntrada(); });
  DefineOperation("SonarSalida", [this] { SonarSalida(); });
}

void FamiliaAnimations::Start() {
  if (platform::Object* o = platform::Object::Find("MusicManager")) _mm = o->GetComponent<MusicManager>();
}

void FamiliaAnimations::SonarEntrada() {
  if (_mm) _mm->DisparaSonido("Derrape");
}

void FamiliaAnimations::SonarSalida() {
  if (_mm) _mm->DisparaSonido("Salida");
}

}  // namespace kelvora
