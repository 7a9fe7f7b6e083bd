/*
 * Measures the text at full size and scales that size by the tighter of the two box ratios.
 * LateUpdate compares only text and font, so a changed Caja or Tamanno needs a call to Ajustar.
 */
#include "gameplay/TextoEnCaja.h"

#include <algorithm>

#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"

namespace kelvora {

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
  _ultimo = _texto->text();
  _fuente = f.family + "|" + f.language + "|" + f.file;
  _texto->SetSize(Tamanno);
  const platform::Vector2 b = _texto->blockSize();
  // A block of 8 by 1 in a box of 4 by 1 gives k = 0.5.
  float k = 1;
  if (b.x > Caja.x) k = std::min(k, Caja.x / b.x);
  if (b.y > Caja.y) k = std::min(k, Caja.y / b.y);
  if (k < 1) _texto->SetSize(Tamanno * k);
}

}  // namespace kelvora
