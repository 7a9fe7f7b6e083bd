// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/AjusteTexto.h"

#include "language/LineasTexto.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Refits a text into its box when the text or its font differs from the last layout. Each fit
// starts from the size read in Awake and the text as given, not from an earlier result.
void AjusteTexto::Awake() {
  _texto = gameObject().GetComponent<platform::TextMesh>();
  if (_texto) _tamInicial = _texto->size();
}

void AjusteTexto::LateUpdate() {
  // Runs after the texts were localized this frame; the text mesh keeps its measure cached.
  if (!_texto || AnchoMaximo <= 0) return;
  const platform::Font& f = _texto->font();
  const std::string fuente = f.family + "|" + f.language + "|" + f.file;
  if (_texto->text() == _ultimo && fuente == _fuente) return;
  // A text equal to _ultimo is our own laid-out version, so a font change alone must not take it
  // as the original.
  if (_texto->text() != _ultimo) _original = _texto->text();
  _fuente = fuente;
  const platform::Vector3 escala = transform().localScale();
  // Converts world room to the text's local units: a width of 10 at scale 2 leaves 5.
  const platform::Vector2 caja{escala.x > 0 ? AnchoMaximo / escala.x : AnchoMaximo,
                               escala.y > 0 ? AltoMaximo / escala.y : AltoMaximo};
  LineasTexto::Ajustar(*_texto, _original, _tamInicial, caja);
  _ultimo = _texto->text();
}

}  // namespace kelvora
