// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A draggable answer piece of the sums scene ("Didactico3"). A wrong answer left on the box is
// sent home 0.8 seconds after it landed.
#include "zone/ArrastrePieza.h"

namespace kelvora {

class Didactico3Manager;

class ArrastreFormaDidactico3 : public ArrastrePieza {
public:
  ArrastreFormaDidactico3();

  /// Schedules "RecolocarTodo" 0.8 seconds from now.
  void ProgramarRecolocacion();
  /// Stops celebrating, flies home, stops counting as dragged; hides the error icon.
  void RecolocarTodo();

  static constexpr float kEsperaRecolocacion = 0.8f;

  Didactico3Manager* _dm = nullptr;
  /// A wrong landing on the box is being shown (counted once until the piece leaves the box).
  bool _enCaja = false;

protected:
  void Start() override;
  void TraerAlFrente() override;
};

}  // namespace kelvora
