// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/DidacticoSceneBuilder.h"

#include <memory>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "language/Localizator.h"
#include "scenes/DidacticoComun.h"
#include "scenes/templates/Piezas.h"
#include "zone/DidacticoManager.h"
#include "zone/TileController.h"

namespace kelvora {
namespace {
using namespace plantillas;
using namespace zona_escena;

// The whole picture is 4 units square; the cut is a grid numbered row by row from the top left.
constexpr float kLado = 4, kHueco = 0.12f;
// Shared by "Puzzle" and the "Celebracion" sparkles, so the burst is centred on the jigsaw. Tile
// lays its grid out evenly around this point.
constexpr platform::Vector3 kCentro{-1.7f, -0.4f, 0};
struct Corte {
  int piezas, columnas, filas;
};
// The first number must equal columns times rows: Build counts tiles with it, while Tile places
// them with the other two. It also names the layer ("Tiles6"), the start state ("Inicio6") and the
// face picture ("zone/cara-6").
constexpr Corte kCortes[] = {{2, 2, 1}, {4, 2, 2}, {6, 3, 2}};

// The flow rests in "Espera" until "Piezas" equals one of the cuts, then plays that cut's start
// clip and goes on to "Jugando". "End" and "Back" are any-state transitions, so neither depends on
// how far the flow has come.
std::shared_ptr<const AnimatorController> Controlador() {
  auto c = std::make_shared<AnimatorController>("Didactico");
  c->AddInteger("Piezas").AddTrigger("End").AddTrigger("Back");
  c->AddState("Espera", nullptr);
  for (const Corte& k : kCortes) {
    const std::string n = std::to_string(k.piezas);
    auto inicio = AnimationClip::Make(1.6f, false);
    // Each start clip sets the layers of all the cuts, not just its own, so one grid shows at a
    // time: for 4 pieces, Tiles2 gets 0, Tiles4 gets 1 and Tiles6 gets 0.
    for (const Corte& otro : kCortes)
      inicio->Track("Contenido/Puzzle/Tiles" + std::to_string(otro.piezas), AnimatedProperty::Active,
                    AnimationCurve::Steps({{0, otro.piezas == k.piezas ? 1.f : 0.f}}));
    Aparecer(*inicio, "Contenido/Puzzle", 0);
    Aparecer(*inicio, "Contenido/Muestra", 0.3f);
    // The model grows from 0.3 for 0.4 seconds, so the shape is named just as it reaches full
    // size.
    inicio->Event(0.7f, "NombrarForma");
    c->AddState("Inicio" + n, inicio);
  }
  auto fin = AnimationClip::Make(3.6f, false);
  fin->Track("Contenido/Puzzle", AnimatedProperty::ScaleX, AnimationCurve({{0, 1}, {0.35f, 1.15f}, {0.7f, 1}, {3.2f, 1}, {3.6f, 0}}))
      .Track("Contenido/Puzzle", AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {0.35f, 1.15f}, {0.7f, 1}, {3.2f, 1}, {3.6f, 0}}))
      .Track("Contenido/Celebracion", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {3.0f, 0}}))
      .Track("Contenido/Muestra", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.3f, -10}, {0.6f, 10}, {0.9f, 0}}))
      .Event(0.5f, "Felicitar");
  MostrarBravo(*fin, 0.9f);
  // Fires at the clip's very end, when the puzzle's scale reaches 0. A change of the clip's length
  // has to move this time and the last scale keys together.
  fin->Event(3.6f, "_cargarGameplay");
  c->AddState("Jugando", nullptr).AddState("Fin", fin).AddState("Atras", Cierre("_cargarMenu"));
  for (const Corte& k : kCortes) {
    const std::string n = std::to_string(k.piezas);
    c->AddTransition("Espera", "Inicio" + n).WhenEquals("Piezas", k.piezas);
    c->AddTransition("Inicio" + n, "Jugando").ExitTime(1);
  }
  c->AddAnyStateTransition("Atras").WhenTrigger("Back");
  c->AddAnyStateTransition("Fin").WhenTrigger("End");
  return c;
}

TileController& Tile(Object& capa, const Corte& k, int p) {
  const float w = kLado / static_cast<float>(k.columnas), h = kLado / static_cast<float>(k.filas);
  const int col = p % k.columnas, fila = p / k.columnas;
  // Centres the grid on its parent, with row 0 on top. In the 3 by 2 cut a tile is 1.33 by 2
  // units; p = 4 gives column 1, row 1, so x = 0 and y = (0.5 - 1) * 2.12 = -1.06.
  const platform::Vector3 pos{(static_cast<float>(col) - (static_cast<float>(k.columnas) - 1) / 2) * (w + kHueco),
                              ((static_cast<float>(k.filas) - 1) / 2 - static_cast<float>(fila)) * (h + kHueco), 0};
  Object& tile = Hijo(capa, "Tile" + std::to_string(p), pos);
  Toque(tile, {w, h});
  Object& bloque = Hijo(tile, "Bloque");
  auto& tc = tile.AddComponent<TileController>();
  tc.Pieza = &bloque.transform();
  tc.PiezasPuzzle = k.piezas;
  tc.PosicionPieza = p;
  tc.AltoCara = h;
  for (int j = 0; j < 4; ++j) {
    Object& cara = Hijo(bloque, "Cara" + std::to_string(j));
    Dibujo(cara, "zone/cara-" + std::to_string(k.piezas), "Game", 10);
    // Opciones[j] must be the drawing that hangs from face j; order 11 puts it over the face's own
    // picture at 10.
    tc.Opciones[static_cast<size_t>(j)] = &Dibujo(Hijo(cara, "Dibujo"), "", "Game", 11);
  }
  Chispas(tile, "FxAcierto", {0, 0, -0.5f}, false);
  return tc;
}

}  // namespace

void DidacticoSceneBuilder::Build(platform::Scene& scene) {
  Camara(scene, Palette::Sky(2));
  Fondo(scene, 2);

  Object& raiz = scene.CreateObject("DidacticoManager");
  raiz.AddComponent<platform::Animator>(Controlador());
  auto& dm = raiz.AddComponent<DidacticoManager>();
  Object& contenido = Hijo(raiz, "Contenido");

  Object& puzzle = Hijo(contenido, "Puzzle", kCentro);
  for (const Corte& k : kCortes) {
    Object& capa = Hijo(puzzle, "Tiles" + std::to_string(k.piezas));
    // The list runs through the cuts in order: indexes 0-1 are the 2-piece tiles, 2-5 the 4-piece
    // ones and 6-11 the 6-piece ones.
    for (int p = 0; p < k.piezas; ++p) dm.Tiles.push_back(&Tile(capa, k, p));
    capa.SetActive(false);
  }

  // The model: the whole wanted shape on a panel, its name under it.
  Object& muestra = Hijo(contenido, "Muestra", {4.6f, 0.4f, 0});
  Dibujo(muestra, "zone/boton-panel", "HUD", 10);
  Object& modelo = Hijo(muestra, "Modelo");
  modelo.transform().SetLocalScale({0.9f, 0.9f, 1});
  dm.Modelo = &Dibujo(modelo, "", "HUD", 12);
  dm.Titulo = &Titulo(muestra, "Titulo", "", {0, -1.9f, 0}, 0.8f, 4.4f);
  AlBorde(Hablada(Marco(Titulo(contenido, "Consigna", "Toca las piezas para girarlas", {0, 4.0f, 0}, 0.8f, 12, 1.6f)),
                  "Toca las piezas para girarlas", {12, 1.3f}),
          1.0f);

  Object& celebracion = Chispas(contenido, "Celebracion", kCentro, true);
  // These sparkles loop, so they are kept off until the "Fin" clip switches them on, from its
  // start to 3.0 seconds.
  celebracion.SetActive(false);

  Bravo(contenido).transform().SetLocalPosition({0, 3.0f, -2});
  BotonAtras(contenido);
  Voz(scene);
}

}  // namespace kelvora
