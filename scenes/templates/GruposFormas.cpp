// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/GruposFormas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gameplay/GroupController.h"
#include "gameplay/ShapeController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {


// Pictures are drawn 3.6x the piece's scale, so a piece of the default scale 0.3 shows a shape
// 2.16 group units (about 1.1 world units) across: large enough for a small child at a glance.
constexpr float kEscalaDibujo = 3.6f;
constexpr float kPaso = 2.6f;     // centre to centre, group units
constexpr float kTamPieza = 2.16f;  // picture size of a piece at the default scale

struct Pieza {
  Vector2 p;
  float desfaseV = 0;
  float desfaseH = 0;
};

struct Formacion {
  std::string nombre;
  std::vector<Pieza> piezas;
  float amplitudV = 1;   // bobbing amplitude when the group moves
  float frecuenciaV = 0.5f;
  float amplitudH = 0;
  float frecuenciaH = 0;
  bool centradoV = false;
};

void CrearPieza(Object& grupo, int i, const Pieza& pieza, const Formacion& f) {
  Object& o = Hijo(grupo, "Pieza" + std::to_string(i), {pieza.p.x, pieza.p.y, 0});
  Caja(o, {1.3f / 0.3f, 1.3f / 0.3f}, kCapaMala);
  auto& s = o.AddComponent<ShapeController>();
  s.AmplitudV = f.amplitudV;
  s.FrecuenciaV = f.frecuenciaV;
  s.DesfaseV = pieza.desfaseV;
  s.CentradoV = f.centradoV;
  s.AmplitudH = f.amplitudH;
  s.FrecuenciaH = f.frecuenciaH;
  s.DesfaseH = pieza.desfaseH;
  Object& dibujo = Hijo(o, "Dibujo");
  dibujo.transform().SetLocalScale({kEscalaDibujo, kEscalaDibujo, 1});
  Dibujo(dibujo, "", "Game", 20 + i);
}

platform::Template Plantilla(const Formacion& f) {
  platform::Template t;
  t.name = f.nombre;
  t.build = [f](Object& root) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Pieza& p : f.piezas) {
      minX = std::min(minX, p.p.x);
      maxX = std::max(maxX, p.p.x);
      minY = std::min(minY, p.p.y);
      maxY = std::max(maxY, p.p.y);
    }
    auto& g = root.AddComponent<GroupController>();
    // Along x the margins are world units (the layout adds them as they are); above and below
    // they are group units (the layout halves them), with room for the bobbing.
    // Two units clear on each side give a small child time to climb or sink to the next group.
    const float ancho = (maxX - minX + kTamPieza) * 0.5f;
    g.EspacioAntes = ancho * 0.5f + 2.f;
    g.EspacioDespues = ancho * 0.5f + 2.f;
    const float bob = f.amplitudV;
    g.EspacioEncima = maxY + kTamPieza * 0.5f + bob + 0.2f;
    g.EspacioDebajo = -minY + kTamPieza * 0.5f + bob + 0.2f;
    for (std::size_t i = 0; i < f.piezas.size(); ++i) CrearPieza(root, static_cast<int>(i), f.piezas[i], f);
  };
  return t;
}

std::vector<Pieza> Linea(int n, float y = 0, float paso = kPaso) {
  std::vector<Pieza> out;
  for (int i = 0; i < n; ++i) out.push_back({{(static_cast<float>(i) - (n - 1) * 0.5f) * paso, y}, i * 0.08f});
  return out;
}

std::vector<Pieza> Arco(int n, float alto) {
  std::vector<Pieza> out = Linea(n);
  const float medio = (n - 1) * 0.5f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = medio > 0 ? (static_cast<float>(i) - medio) / medio : 0;
    out[i].p.y = alto * (0.5f - t * t);
  }
  return out;
}

std::vector<Pieza> Onda(int n, float alto, float filas = 1) {
  std::vector<Pieza> out;
  const int porFila = static_cast<int>(static_cast<float>(n) / filas);
  for (int i = 0; i < n; ++i) {
    const int fila = i / porFila, col = i % porFila;
    const float x = (static_cast<float>(col) - (porFila - 1) * 0.5f) * kPaso;
    const float y = alto * std::sin(static_cast<float>(col) * std::numbers::pi_v<float> / 2.5f) +
                    (static_cast<float>(fila) - (filas - 1) * 0.5f) * 2.4f;
    out.push_back({{x, y}, col * 0.1f});
  }
  return out;
}

// Rows of the given lengths, centred, from the top down.
std::vector<Pieza> Filas(std::initializer_list<int> filas, float pasoY) {
  std::vector<Pieza> out;
  const int total = static_cast<int>(filas.size());
  int f = 0;
  for (int n : filas) {
    const float y = ((total - 1) * 0.5f - static_cast<float>(f)) * pasoY;
    for (Pieza p : Linea(n, y)) out.push_back(p);
    ++f;
  }
  return out;
}

std::vector<Formacion> Formaciones(int piezas) {
  switch (piezas) {
    case 3:
      return {{"Grupo3Linea", Linea(3)},
              {"Grupo3Arco", Arco(3, 2.f)},
              {"Grupo3Columna", Filas({1, 1, 1}, 2.4f), 0.4f},
              {"Grupo3Diagonal", {{{-2.6f, -2.2f}}, {{0, 0}, 0.1f}, {{2.6f, 2.2f}, 0.2f}}, 0.6f}};
    case 5:
      return {{"Grupo5Linea", Linea(5)},
              {"Grupo5Arco", Arco(5, 3.f), 0.6f},
              {"Grupo5Onda", Onda(5, 1.5f), 0.8f},
              {"Grupo5Rombo", Filas({1, 3, 1}, 2.4f), 0.5f}};
    case 10:
      return {{"Grupo10Bloque", Filas({5, 5}, 2.4f), 0.5f},
              {"Grupo10Onda", Onda(10, 1.5f), 0.6f},
              {"Grupo10Arco", Arco(10, 3.f), 0.4f},
              {"Grupo10Rombo", Filas({1, 2, 4, 2, 1}, 2.2f), 0.3f}};
    case 20:
      return {{"Grupo20Bloque", Filas({5, 5, 5, 5}, 2.4f), 0.3f},
              {"Grupo20Onda", Onda(20, 1.f, 2), 0.3f},
              {"Grupo20Rombo", Filas({2, 4, 8, 4, 2}, 2.2f), 0.3f}};
    default:
      return {{"Grupo1", Linea(1)},
              {"Grupo1Flotante", Linea(1), 1.2f, 0.35f}};
  }
}

}  // namespace

std::vector<platform::Template> GruposFormas(int piezas) {
  std::vector<platform::Template> out;
  for (const Formacion& f : Formaciones(piezas)) out.push_back(Plantilla(f));
  return out;
}

}  // namespace kelvora::plantillas
