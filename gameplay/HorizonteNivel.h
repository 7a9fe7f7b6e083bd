// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the laid-out level light however long it is: on the container the level slides left in
// ("Formas"), the pieces, hazards and markers laid out far ahead are dormant (no per-frame work,
// no contacts, not drawn) and each wakes as it comes within the horizon, a line that lies beyond
// everything the level can meet or show: the wake zone, the widest view, the hero's bomb and
// magnet. A piece wakes long before anything could reach it, so it is caught, shown and met
// exactly as one that never slept. What is put ahead again later (a group coming round) stays
// awake.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class HorizonteNivel : public platform::Component {
public:
  /// World x of the horizon. Everything that meets or shows a piece lies left of it: the wake
  /// zone ends at 13.5, the widest view (21:9) at 11.7, and the bomb reaches 14 units past the
  /// hero, who goes at most 4.5 units right of the middle. A wider view moves it out (it never
  /// comes nearer than the view's right edge plus `kAlcance`).
  float Horizonte = 30;
  /// The most a piece, hazard or marker reaches from the positions of its parts.
  static constexpr float kAlcance = 2;

  /// For a layout, called as it goes: the objects put directly below this one since the last
  /// call (children are appended) sleep until they come within the horizon; those within it
  /// already stay awake.
  void DormirLoColocado();
  /// Objects still dormant, waiting for the horizon.
  int dormidos() const { return static_cast<int>(_espera.size() - _siguiente); }

protected:
  void LateUpdate() override;

private:
  struct Espera {
    float xLocal;  // leftmost reach, in this object's frame
    platform::Ref<platform::Object> objeto;
  };
  float Linea() const;
  std::vector<Espera> _espera;  // by xLocal from _siguiente on, once sorted
  std::size_t _siguiente = 0;
  bool _ordenar = false;
  std::size_t _colocados = 0;  // children already looked at
};

}  // namespace kelvora
