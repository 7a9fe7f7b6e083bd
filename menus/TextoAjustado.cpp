/*
 * Scales a text down when its block exceeds the limit.
 */
#include "menus/TextoAjustado.h"

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

void TextoAjustado::Awake() {
  _texto = gameObject().GetComponent<platform::TextMesh>();
  if (_texto) _tamInicial = _texto->size();
}

void TextoAjustado::LateUpdate() {
  if (!_texto || (_hecho && _texto->text() == _medido)) return;
  _hecho = true;
  _medido = _texto->text();
  // Measuring at the starting size keeps reductions from piling up: width 4, limit 2 gives half.
  _texto->SetSize(_tamInicial);
  const float ancho = _texto->blockSize().x;
  if (ancho > AnchoMaximo && ancho > 0) _texto->SetSize(_tamInicial * AnchoMaximo / ancho);
}

}  // namespace kelvora
