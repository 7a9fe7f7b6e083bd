// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/LineasTexto.h"

#include <algorithm>
#include <vector>

#include "platform/render/TextMesh.h"
#include "platform/render/TextRasterizer.h"

namespace kelvora {
namespace {

// The largest size (up to `tamanno`) at which the text now on `t` fits `caja`.
float Cabe(platform::TextMesh& t, float tamanno, platform::Vector2 caja) {
  t.SetSize(tamanno);
  const platform::Vector2 b = t.blockSize();
  float k = 1;
  if (b.x > caja.x && b.x > 0) k = std::min(k, caja.x / b.x);
  if (caja.y > 0 && b.y > caja.y && b.y > 0) k = std::min(k, caja.y / b.y);
  return tamanno * k;
}

}  // namespace

std::string LineasTexto::EnDosLineas(platform::TextMesh& medida, const std::string& texto) {
  // Where the line may break: at a space (which the break replaces), or between two characters
  // of a script written without spaces (Chinese, Japanese).
  std::vector<std::string> partidos;
  std::size_t n = 0;
  char32_t anterior = 0;
  for (std::size_t i = 0; i < texto.size(); i += n) {
    const char32_t c = platform::TextRasterizer::CodePointAt(texto, i, &n);
    if (c == ' ') {
      partidos.push_back(texto.substr(0, i) + '\n' + texto.substr(i + 1));
    } else if (i > 0 && anterior != ' ' && platform::TextRasterizer::MayBreakBetween(anterior, c)) {
      partidos.push_back(texto.substr(0, i) + '\n' + texto.substr(i));
    }
    anterior = c;
  }
  std::string mejor = texto;
  float ancho = -1;
  for (std::string& partido : partidos) {
    medida.SetText(partido);
    const float w = medida.blockSize().x;
    if (ancho < 0 || w < ancho) {
      ancho = w;
      mejor = std::move(partido);
    }
  }
  return mejor;
}

float LineasTexto::Ajustar(platform::TextMesh& texto, const std::string& original, float tamanno, platform::Vector2 caja) {
  texto.SetText(original);
  const float enUna = Cabe(texto, tamanno, caja);
  if (enUna >= tamanno || caja.y <= 0 || original.find('\n') != std::string::npos) {
    texto.SetSize(enUna);
    return enUna;
  }
  const std::string dos = EnDosLineas(texto, original);
  texto.SetText(dos);
  const float enDos = dos == original ? 0 : Cabe(texto, tamanno, caja);
  if (enDos > enUna) {
    texto.SetSize(enDos);
    return enDos;
  }
  texto.SetText(original);
  texto.SetSize(enUna);
  return enUna;
}

}  // namespace kelvora
