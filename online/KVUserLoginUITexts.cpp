// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUITexts.h"

#include "core/KelvoraManager.h"
#include "language/FuenteDesdePatron.h"
#include "language/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace kelvora {

// Gives sign-in displays the font that the game manager's pattern names; ShowLoginText sets the
// words first, then leaves the font to SetLoginFont.
void SetLoginFont(platform::Text& text) {
  KelvoraManager* gm = KelvoraManager::Instance();
  const std::string pattern = gm ? gm->ObtenerFuente() : std::string();
  // No manager counts as an empty pattern, and both end in a default-constructed font.
  text.SetFont(pattern.empty() ? platform::Font{} : FuenteDesdePatron(pattern));
}

std::string ShowLoginText(std::string_view key, platform::Text& text) {
  std::string shown = LocalizationManager::Localize(key, "");
  text.SetText(shown);
  SetLoginFont(text);
  return shown;
}

}  // namespace kelvora
