// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level end screen's result: a kind title that says whether the witch's objective was
// reached ("¡Nivel superado!") or not yet ("¡Casi lo consigues!"), the level on the panel's
// ribbon ("Nivel 2-3"), and the stars the level has actually won, kept up to date while the
// balloons add theirs. It also says whether there is anything to celebrate: the balloons and the
// fanfare come only for a filled cauldron or a star won; otherwise the end is a gentle
// "so close" with a calm tune.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class Localizator;

class ResultadoNivel : public platform::Component {
public:
  platform::Ref<Localizator> Titulo;
  platform::Ref<platform::TextMesh> NumeroEstrellas;
  /// The text on the panel's ribbon: `ClaveNivel` translated, then the level's id.
  platform::Ref<platform::TextMesh> Cinta;
  std::string ClaveNivel = "Nivel";
  std::string TituloSuperado = "¡Nivel superado!";
  std::string TituloCasi = "¡Casi lo consigues!";

  /// Whether the level engine's points reached the objective (true without a level engine).
  static bool ObjetivoAlcanzado();
  /// The level ended with something the child achieved: the objective reached (in an ordinary
  /// level) or at least one star won. False without a level engine.
  static bool HayQueCelebrar();
  /// What plays under the end screen: the short fanfare when there is something to celebrate,
  /// the calm marimba tune otherwise.
  static const char* TemaFinal();

protected:
  void OnEnable() override;
  void LateUpdate() override;

private:
  int _mostradas = -1;
};

}  // namespace kelvora
