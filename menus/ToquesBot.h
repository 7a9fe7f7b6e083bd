// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the headless bots of the start-up scenes share: a finger that taps scene objects where
// the main camera shows them, one tap at a time with a pause before each, lifted the frame
// after it went down. A bot queues the names of the objects it means to tap.
#include <deque>
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class ToquesBot : public platform::Component {
public:
  /// Seconds before each tap.
  float Pausa = 0.5f;

  /// Taps the object called `nombre` after the pause (skipped, with a log line, if it is gone).
  void Tocar(std::string nombre);
  bool Ocupado() const { return !_cola.empty() || _levantar; }

protected:
  void Update() override;
  /// Called when nothing is queued: the bot decides what to do next.
  virtual void Decidir() {}

private:
  std::deque<std::string> _cola;
  float _espera = 0;
  bool _levantar = false;
  float _x = 0, _y = 0;
};

}  // namespace kelvora
