// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flag of the language panel, or a voice-language button of the settings panel: the chosen one
// stands 1.4 times larger than the others of its kind. A flag can be linked to the voice button
// of the same language, which is pressed along with it while voice prompts are on.
#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class BotonIdioma : public platform::Component {
public:
  std::string Idioma;
  bool Voz = false;
  platform::Ref<BotonIdioma> BotonVozEnlazado;
  platform::Vector3 _escalaInicial = platform::Vector3::One();

  void ComprobarActivacion();
  void Pulsar();
  bool ReactsToTouch() const override { return true; }
  void ResetScale();

protected:
  void Awake() override;
  void Start() override;
  void OnTouched() override;

private:
  void Agrandar();
};

}  // namespace kelvora
