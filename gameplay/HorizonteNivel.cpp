// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/HorizonteNivel.h"

#include <algorithm>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Object;
using platform::Transform;

namespace {

// Leftmost x, in `marco`'s frame, of `t` and everything below it.
float Izquierda(const Transform& marco, const Transform& t) {
  float x = marco.InverseTransformPoint(t.position()).x;
  for (const Transform* c : t.children()) x = std::min(x, Izquierda(marco, *c));
  return x;
}

}  // namespace

void HorizonteNivel::DormirLoColocado() {
  const Transform& marco = transform();
  const auto& hijos = marco.children();
  if (_colocados > hijos.size()) _colocados = 0;  // some went: look again (the sleeping are skipped)
  const float linea = Linea();
  // _colocados lives on between calls, so each call looks only at the children appended since the
  // last one.
  for (; _colocados < hijos.size(); ++_colocados) {
    Transform* c = hijos[_colocados];
    Object& o = c->gameObject();
    if (o.dormantSelf() || o.destroyPending()) continue;
    // The recorded x is the leftmost part less kAlcance: a part at 40 is stored as 38, so the
    // object wakes before its edge reaches the line.
    const float x = Izquierda(marco, *c) - kAlcance;
    if (marco.TransformPoint({x, 0, 0}).x < linea) continue;  // near already
    _espera.push_back({x, platform::Ref<Object>(&o)});
    o.SetDormant(true);
    _ordenar = true;
  }
}

float HorizonteNivel::Linea() const {
  float linea = Horizonte;
  if (platform::Camera* cam = platform::Camera::Main()) linea = std::max(linea, cam->viewRect().max.x + kAlcance);
  return linea;
}

void HorizonteNivel::LateUpdate() {
  if (_siguiente >= _espera.size()) return;
  if (_ordenar) {
    // Entries before _siguiente have already been woken, so only the waiting tail is sorted.
    std::stable_sort(_espera.begin() + static_cast<std::ptrdiff_t>(_siguiente), _espera.end(),
                     [](const Espera& a, const Espera& b) { return a.xLocal < b.xLocal; });
    _ordenar = false;
  }
  const float linea = Linea();
  const Transform& marco = transform();
  while (_siguiente < _espera.size()) {
    Espera& e = _espera[_siguiente];
    // The tail is in order of x, so the first entry still beyond the line ends the search for this
    // frame.
    if (marco.TransformPoint({e.xLocal, 0, 0}).x >= linea) break;
    // The object may have gone while it waited; its entry is passed over all the same.
    if (Object* o = e.objeto.Get()) o->SetDormant(false);
    ++_siguiente;
  }
  if (_siguiente == _espera.size()) {
    // The list is emptied only once everything in it has been woken, and the index must go back to
    // 0 with it.
    _espera.clear();
    _siguiente = 0;
  }
}

}  // namespace kelvora
