// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/PuntosCantidad.h"

#include <algorithm>
#include <charconv>

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Reads the label after the frame's updates and lays out that many dots in centred rows. Text that
// isn't wholly a number counts as 0, and the result is held to the dots available. Nothing moves
// while the count stays the same.
void PuntosCantidad::LateUpdate() {
  if (!Etiqueta) return;
  const std::string& texto = Etiqueta->text();
  int n = 0;
  auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
  if (ec != std::errc{} || fin != texto.data() + texto.size()) n = 0;
  n = std::clamp(n, 0, static_cast<int>(Puntos.size()));
  if (n == _mostrados) return;
  _mostrados = n;
  const int filas = (n + kPorFila - 1) / kPorFila;
  for (int i = 0; i < static_cast<int>(Puntos.size()); ++i) {
    platform::Object* p = Puntos[static_cast<size_t>(i)];
    if (!p) continue;
    p->SetActive(i < n);
    if (i >= n) continue;
    const int fila = i / kPorFila, col = i % kPorFila;
    // Seven dots make rows of 5 and 2; at spacing 0.5 the second row has x -0.25 and 0.25.
    const int enFila = std::min(kPorFila, n - fila * kPorFila);
    p->transform().SetLocalPosition({(static_cast<float>(col) - (static_cast<float>(enFila) - 1) / 2) * Separacion,
                                     ((static_cast<float>(filas) - 1) / 2 - static_cast<float>(fila)) * Separacion, 0});
  }
}

}  // namespace kelvora
