// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/AjusteTexto.h"

#include <algorithm>

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

void AjusteTexto::Awake() { _escalaBase = transform().localScale(); }

void AjusteTexto::LateUpdate() {
  // Runs after the texts were localized this frame; the text mesh keeps its measure cached.
  auto* t = gameObject().GetComponent<platform::TextMesh>();
  if (!t || AnchoMaximo <= 0) return;
  const float ancho = t->blockSize().x * _escalaBase.x;
  const float f = ancho > AnchoMaximo ? AnchoMaximo / ancho : 1.f;
  const platform::Vector3 escala{_escalaBase.x * f, _escalaBase.y * f, _escalaBase.z};
  if (transform().localScale() != escala) transform().SetLocalScale(escala);
}

}  // namespace kelvora
