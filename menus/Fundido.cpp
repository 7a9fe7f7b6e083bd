// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/Fundido.h"

#include <algorithm>

#include "platform/render/FadeQuad.h"
#include "platform/render/PictureLibrary.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Feeds the fade's colour and opacity to a FadeQuad, added here if the object has none, and
// refreshes it in LateUpdate, after the frame's updates may have changed Alpha.
void Fundido::Awake() {
  _quad = gameObject().GetComponent<platform::FadeQuad>();
  if (!_quad) _quad = &gameObject().AddComponent<platform::FadeQuad>();
  if (!FadeTexture.empty()) _quad->SetPicture(platform::PictureLibrary::Find(FadeTexture));
  // Sets the colour at once instead of waiting for the first frame's LateUpdate.
  LateUpdate();
}

void Fundido::LateUpdate() {
  if (!_quad) return;
  // Opacity comes from Alpha alone, so the alpha inside FadeColor has no effect.
  _quad->SetColor(platform::Color(FadeColor.r, FadeColor.g, FadeColor.b, std::clamp(Alpha, 0.f, 1.f)));
}

}  // namespace kelvora
