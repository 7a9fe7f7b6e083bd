// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/Parpadeo.h"

#include <cmath>

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Works out the text's opacity from its place in the cycle: with Periodo 1, a _t of 0.3 shows it
// and 0.7 hides it.
void Parpadeo::Update() {
  auto* texto = gameObject().GetComponent<platform::TextMesh>();
  if (!texto || Periodo <= 0) return;
  _t = std::fmod(_t + platform::Time::DeltaTime(), Periodo);
  platform::Color c = texto->color();
  c.a = _t < Periodo / 2 ? 1.f : 0.f;
  texto->SetColor(c);
}

}  // namespace kelvora
