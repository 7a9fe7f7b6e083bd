#pragma once
// The level end screen's result: a kind title that says whether the witch's objective was
// reached ("¡Nivel superado!") or not yet ("¡Casi lo consigues!"), and the stars the level has
// actually won, kept up to date while the balloons add theirs.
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
  std::string TituloSuperado = "¡Nivel superado!";
  std::string TituloCasi = "¡Casi lo consigues!";

  /// Whether the level engine's points reached the objective (true without a level engine).
  static bool ObjetivoAlcanzado();

protected:
  void OnEnable() override;
  void LateUpdate() override;

private:
  int _mostradas = -1;
};

}  // namespace kelvora
