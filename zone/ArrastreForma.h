// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A draggable piece of the shape, animal and number puzzle (scene "Didactico2").
#include "zone/ArrastrePieza.h"

namespace kelvora {

class PuzzleManager;

class ArrastreForma : public ArrastrePieza {
public:
  PuzzleManager* _pm = nullptr;

protected:
  void Start() override;
  void TraerAlFrente() override;
};

}  // namespace kelvora
