// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short praise text that pops up ("Great!"), chosen at random among localized keys. One
// praise shows at a time: launching one hides any other still on screen.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
class TextMesh;
}  // namespace kelvora::platform

namespace kelvora {

class KelvoraManager;

class FeedbackTexto : public platform::Component {
public:
  /// Spanish keys; replaced by their texts in the current language at start.
  std::vector<std::string> Textos;

  /// Shows a random entry of Textos with the pop-up animation (animator "Tipo" and "Lanzar").
  void Lanzar();
  /// The text shown last ("" before the first launch).
  std::string TextoActual() const;

  /// Hides the text now (another praise takes the screen).
  void Ocultar();
  /// Launched or on screen now.
  bool Mostrando() const;

  /// One text shows at a time: a launch hides the others, unless one of a higher priority is
  /// still showing; then the launch is dropped (the bonus run's announcement outranks praise).
  int Prioridad = 0;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  platform::Ref<KelvoraManager> _gm;
  platform::Ref<platform::Animator> _animFeedback;
  platform::Ref<platform::TextMesh> _eftmFeedback;
  long long _lanzadoEn = -1;  // frame of the last launch: its animation shows it from the next update
};

}  // namespace kelvora
