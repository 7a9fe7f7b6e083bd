// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/LogoPebblo.h"

#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Chooses a wordmark picture by language code and puts it on the object's sprite renderer. The
// code comes from DataManager, not from LocalizationManager, so a new language has to be stored
// there before CambiarLogo runs. Codes without a branch of their own, such as "es", get
// LogoNormal.
LogoPebblo::LogoPebblo() {
  DefineOperation("CambiarLogo", [this] { CambiarLogo(); });
}

void LogoPebblo::Awake() { CambiarLogo(); }

void LogoPebblo::CambiarLogo() {
  _idioma = DataManager::GetIdioma();
  auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>();
  if (renderer == nullptr) {
    platform::Log::Warning("LogoPebblo: \"" + gameObject().name() + "\" has no sprite renderer");
    return;
  }
  const std::string* logo = &LogoNormal;  // Japanese too: its wordmark is the Latin one
  if (_idioma == "ru") {
    logo = &LogoRuso;
  } else if (_idioma == "cs") {
    logo = &LogoChinoSimplificado;
  } else if (_idioma == "ct") {
    logo = &LogoChinoTradicional;
  } else if (_idioma == "ko") {
    logo = &LogoCoreano;
  }
  renderer->SetPicture(*logo);
}

}  // namespace kelvora
