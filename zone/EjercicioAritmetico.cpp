// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/EjercicioAritmetico.h"

#include <algorithm>

#include "platform/scene/Random.h"

namespace kelvora {
namespace {
using platform::Random;

// Draws one exercise at random: Generar picks the operands or terms, works out the answer, puts it
// in option 0 and has OpcionesSuma or OpcionesResta fill options 1 and 2. The piece order is drawn
// apart from the values, so option 0 can stand in any place. Repeated values are avoided by
// drawing again.
bool Contiene(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Sums and series: answer + d, d in -3..3, never 0 and never a d already taken (the list of
// taken values begins with the answer itself).
void OpcionesSuma(EjercicioAritmetico& e) {
  std::vector<int> tomados{e.respuesta};
  for (int i = 1; i <= 2; ++i) {
    int d = 0;
    do d = Random::RangeInclusive(-3, 3);
    while (d == 0 || Contiene(tomados, d));
    tomados.push_back(d);
    // For an answer of 7, offsets -2 and 3 give the options 5 and 10.
    e.opciones[static_cast<size_t>(i)] = e.respuesta + d;
  }
}

// Subtractions: above (answer + 1..4) or below (answer - 1..2) with even chance, redrawn while
// the value is already among the answer and the options so far.
void OpcionesResta(EjercicioAritmetico& e) {
  std::vector<int> vistos{e.respuesta};
  for (int i = 1; i <= 2; ++i) {
    int v = 0;
    do v = Random::RangeInclusive(0, 1) == 0 ? e.respuesta + Random::RangeInclusive(1, 4)
                                             : e.respuesta - Random::RangeInclusive(1, 2);
    while (Contiene(vistos, v));
    vistos.push_back(v);
    e.opciones[static_cast<size_t>(i)] = v;
  }
}

}  // namespace

std::array<int, 3> EjercicioAritmetico::OrdenAleatorio() {
  std::array<int, 3> orden{};
  int n = 0;
  // Only the first n entries are searched, as the rest are still unfilled zeros.
  while (n < 3) {
    const int p = Random::RangeInclusive(1, 3);
    if (std::find(orden.begin(), orden.begin() + n, p) == orden.begin() + n) orden[static_cast<size_t>(n++)] = p;
  }
  return orden;
}

EjercicioAritmetico EjercicioAritmetico::Generar(int tipo, int modo, int nivel) {
  nivel = std::clamp(nivel, 1, 3);
  const bool normal = modo == 1;
  EjercicioAritmetico e;
  e.tipo = tipo == 4 || tipo == 5 ? tipo : 3;
  e.orden = OrdenAleatorio();
  if (e.tipo == 5) {
    const int t = Random::RangeInclusive(1, 6);
    const int s = normal ? Random::RangeInclusive(1, 3) : 1;
    // With t = 3 and s = 2 the terms are 3, 5, 7, 9 and the answer is 11.
    e.terminos = {t, t + s, t + 2 * s, t + 3 * s};
    e.respuesta = t + 4 * s;
    e.opciones[0] = e.respuesta;
    OpcionesSuma(e);
  } else if (e.tipo == 4) {
    static constexpr int kDesde[] = {5, 7, 11}, kHasta[] = {11, 13, 18};
    const int m = normal ? Random::RangeExclusive(kDesde[nivel - 1], kHasta[nivel - 1]) : Random::RangeExclusive(5, 9);
    // The draw of 2 to 7 is the intended answer, and the floor of 1 keeps the subtrahend positive:
    // m = 5 with a draw of 7 gives 5 - 1 = 4. Answers are therefore at least 2, and the wrong
    // options, at most 2 lower, never fall below 0.
    const int sustraendo = std::max(1, m - Random::RangeInclusive(2, 7));
    e.terminos = {m, sustraendo};
    e.respuesta = m - sustraendo;
    e.opciones[0] = e.respuesta;
    OpcionesResta(e);
  } else {
    static constexpr int kDesde[] = {2, 5, 7}, kHasta[] = {8, 11, 14};
    const int desde = normal ? kDesde[nivel - 1] : 1, hasta = normal ? kHasta[nivel - 1] : 6;
    const int a = Random::RangeExclusive(desde, hasta);
    int b = a;
    while (b == a) b = Random::RangeExclusive(desde, hasta);
    e.terminos = {a, b};
    e.respuesta = a + b;
    e.opciones[0] = e.respuesta;
    OpcionesSuma(e);
  }
  return e;
}

}  // namespace kelvora
