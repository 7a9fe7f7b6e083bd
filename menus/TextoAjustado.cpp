// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/TextoAjustado.h"

#include "language/LineasTexto.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Records the text's starting size, so that each refit begins from it and not from an already
// reduced one.
void TextoAjustado::Awake() {
  _texto = gameObject().GetComponent<platform::TextMesh>();
  if (_texto) _tamInicial = _texto->size();
}

void TextoAjustado::LateUpdate() {
  if (!_texto || (_hecho && _texto->text() == _medido)) return;
  _hecho = true;
  const std::string original = _texto->text();
  LineasTexto::Ajustar(*_texto, original, _tamInicial, {AnchoMaximo, AltoMaximo});
  // Stores the text as Ajustar left it, so its own changes don't trigger another fit.
  _medido = _texto->text();
}

}  // namespace kelvora
