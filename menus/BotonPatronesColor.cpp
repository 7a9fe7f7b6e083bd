// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonPatronesColor.h"

#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Flips the saved colour-pattern setting and tints the button to match. Pulsar saves before it
// calls _mostrar, since _mostrar reads the value back from DataManager; without a SpriteRenderer
// the setting changes but no tint is applied.
void BotonPatronesColor::Pulsar() {
  const bool activos = !DataManager::GetPatronesColor();
  DataManager::SetPatronesColor(activos);
  platform::Log::Info(std::string("BotonPatronesColor: colour patterns ") + (activos ? "on" : "off"));
  _mostrar();
}

void BotonPatronesColor::_mostrar() {
  if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>())
    sr->SetColor(DataManager::GetPatronesColor() ? platform::Color::White() : platform::Color(0.55f, 0.55f, 0.6f, 1));
}

}  // namespace kelvora
