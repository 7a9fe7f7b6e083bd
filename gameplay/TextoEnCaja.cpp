// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/TextoEnCaja.h"

#include <algorithm>

#include "language/LineasTexto.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Start settles the wanted size and fits once; LateUpdate then refits only when text or font
// differs from the last fit.
void TextoEnCaja::Start() {
  _texto = gameObject().GetComponent<platform::TextMesh>();
  if (_texto && Tamanno <= 0) Tamanno = _texto->size();
  Ajustar();
}

void TextoEnCaja::LateUpdate() {
  if (!_texto) return;
  const platform::Font& f = _texto->font();
  if (_texto->text() != _ultimo || f.family + "|" + f.language + "|" + f.file != _fuente) Ajustar();
}

void TextoEnCaja::Ajustar() {
  if (!_texto || Tamanno <= 0) return;
  const platform::Font& f = _texto->font();
  // Text equal to _ultimo is our own output, so _original keeps its unbroken form.
  if (_texto->text() != _ultimo) _original = _texto->text();
  _fuente = f.family + "|" + f.language + "|" + f.file;
  LineasTexto::Ajustar(*_texto, _original, Tamanno, Caja);
  // Read back after fitting, or our own line break would look like new text.
  _ultimo = _texto->text();
}

}  // namespace kelvora
