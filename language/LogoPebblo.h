// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The product logo ("Pebblo_texto" in the menu): a wordmark picture per script, picked from the
// saved interface language when created and again whenever CambiarLogo is called (the menu does
// after a language change). It does not follow the language event by itself.
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class LogoPebblo : public platform::Component {
public:
  LogoPebblo();

  /// Shows the picture for the saved language on the object's sprite renderer.
  void CambiarLogo();

  // ---- Fields, in declaration order: picture resource names, set in the scene ----
  std::string LogoNormal = "logo/kelvora-normal";
  std::string LogoRuso = "logo/kelvora-ruso";
  std::string LogoChinoTradicional = "logo/kelvora-chino-tradicional";
  std::string LogoChinoSimplificado = "logo/kelvora-chino-simplificado";
  std::string LogoCoreano = "logo/kelvora-coreano";
  /// The language code last applied.
  std::string _idioma;

protected:
  void Awake() override;
};

}  // namespace kelvora
