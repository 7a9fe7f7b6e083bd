// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/Didactico2SceneBuilder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "zone/ArrastreForma.h"
#include "zone/PuzzleManager.h"

namespace kelvora {
namespace {
using namespace plantillas;
using namespace zona_escena;

// Pieces wait on the left, their slots stand on the right, in reading order.
constexpr Vector3 kPiezas[5] = {{-5.3f, 1.5f, 0}, {-2.7f, 1.5f, 0}, {-5.3f, -0.8f, 0}, {-2.7f, -0.8f, 0}, {-4.0f, -3.0f, 0}};
// Slot k belongs to the piece with the same index and lies exactly 8 units to its right, at the
// same height. Move both tables together to keep that layout.
constexpr Vector3 kHuecos[5] = {{2.7f, 1.5f, 0}, {5.3f, 1.5f, 0}, {2.7f, -0.8f, 0}, {5.3f, -0.8f, 0}, {4.0f, -3.0f, 0}};
// Used both to build slots and pieces and as the final scale of their entrance, so the animation
// leaves them at the size they were built with.
constexpr float kEscala = 1.0f;
constexpr Color kHueco = Color::Hex(0xFFFFFF, 0.55f);
// These names are part of the animation paths and must match the children of "Contenido" created
// in Build.
constexpr const char* kSets[] = {"PuzleFormas", "PuzleNumeros"};

// Inicio plays the entrance and gives way to Jugando; a placed piece plays its Resuelta state and
// returns to Jugando; Fin closes a finished puzzle and Atras leaves the scene. The clips address
// both sets, so one controller serves whichever is shown.
std::shared_ptr<const AnimatorController> Controlador() {
  auto c = std::make_shared<AnimatorController>("Didactico2");
  for (int k = 1; k <= 5; ++k) c->AddInteger("PiezaResuelta" + std::to_string(k));
  c->AddInteger("PuzzleConseguido").AddTrigger("Back");
  auto inicio = AnimationClip::Make(1.4f, false);
  for (const char* set : kSets)
    for (int k = 1; k <= 5; ++k) {
      // Slots come first and pieces 0.3 s later, each 0.1 s after the one before. The last piece
      // starts at 0.8 s and settles at 1.2 s, inside the 1.4 s clip; more pieces or longer delays
      // need a longer clip.
      Aparecer(*inicio, std::string("Contenido/") + set + "/Hueco" + std::to_string(k), 0.1f * static_cast<float>(k), kEscala);
      Aparecer(*inicio, std::string("Contenido/") + set + "/Pieza" + std::to_string(k), 0.3f + 0.1f * static_cast<float>(k), kEscala);
    }
  Aparecer(*inicio, "Contenido/Titulo", 0);
  // Jugando has no clip: it is the resting state between animations.
  c->AddState("Inicio", inicio).AddState("Jugando", nullptr);
  // Collects the states that may go on to Fin or to a glow. Atras and Fin are left out on purpose,
  // as the loop at the end depends on it.
  std::vector<std::string> jugables{"Inicio", "Jugando"};
  for (int k = 1; k <= 5; ++k) {
    auto brillo = AnimationClip::Make(0.7f, false);
    for (const char* set : kSets) {
      const std::string p = std::string("Contenido/") + set + "/Hueco" + std::to_string(k) + "/Destello";
      // The glow is built inactive, so the track turns it on at once and off at 0.65 s, before the
      // clip ends at 0.7 s.
      brillo->Track(p, AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.65f, 0}}))
          .Track(p, AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.3f, 1.2f}, {0.7f, 0.8f}}))
          .Track(p, AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.3f, 1.2f}, {0.7f, 0.8f}}));
    }
    c->AddState("Resuelta" + std::to_string(k), brillo);
    jugables.push_back("Resuelta" + std::to_string(k));
  }
  auto fin = AnimationClip::Make(3.6f, false);
  // The sparks stop at 3.0 s, the sets shrink from 3.2 s, and the event that loads the next scene
  // sits on the last instant, when nothing is left to see shrinking.
  fin->Track("Contenido/Celebracion", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {3.0f, 0}}))
      .Event(0.6f, "Felicitar")
      .Event(3.6f, "_cargarGameplay");
  MostrarBravo(*fin, 0.9f);
  for (const char* set : kSets) {
    const std::string p = std::string("Contenido/") + set;
    // A small bounce up to 1.06, a hold, and then the shrink to nothing.
    fin->Track(p, AnimatedProperty::ScaleX, AnimationCurve({{0, 1}, {0.3f, 1.06f}, {0.6f, 1}, {3.2f, 1}, {3.6f, 0}}))
        .Track(p, AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {0.3f, 1.06f}, {0.6f, 1}, {3.2f, 1}, {3.6f, 0}}));
  }
  c->AddState("Fin", fin).AddState("Atras", Cierre("_cargarMenu"));
  c->AddAnyStateTransition("Atras").WhenTrigger("Back");
  // From the playing states only, so that the back animation, once started, is not undone.
  for (const std::string& s : jugables) {
    c->AddTransition(s, "Fin").WhenEquals("PuzzleConseguido", 1);
    // A Resuelta state can also go to another one, so a piece placed during the glow of the
    // previous one does not have to wait for it to end.
    for (int k = 1; k <= 5; ++k) c->AddTransition(s, "Resuelta" + std::to_string(k)).WhenEquals("PiezaResuelta" + std::to_string(k), 1);
    // Jugando is skipped because it is the target itself; the others return to it when their clip
    // has played.
    if (s != "Jugando") c->AddTransition(s, "Jugando").ExitTime(1);
  }
  return c;
}

Object& Escalado(Object& padre, const std::string& nombre, Vector3 pos) {
  Object& o = Hijo(padre, nombre, pos);
  o.transform().SetLocalScale({kEscala, kEscala, 1});
  return o;
}

// One piece of a set: slot (with its glow and shadow) and the draggable piece (with its shadow).
ElementoPuzzle Elemento(Object& set, int k, const std::string& picture, Color color, bool numeros) {
  // k counts from 1 for names and paths, while the position tables count from 0, hence k - 1
  // below.
  const std::string n = std::to_string(k);
  ElementoPuzzle e;
  // The offset depends on the kind of puzzle: a number's shadow lies a full unit below its slot, a
  // shape's just beside it. The positive z puts it behind the slot.
  Object& sombra = Escalado(set, "SombraHueco" + n, kHuecos[k - 1] + Vector3{0.08f, numeros ? -1.0f : -0.1f, 0.2f});
  if (numeros) {
    // Replaces the scale given by Escalado with a flatter one for the ground shadow.
    sombra.transform().SetLocalScale({1.3f, 0.8f, 1});
    Dibujo(sombra, "gameplay/sombra", "Game", 1);
  } else {
    // A shape's shadow is the same picture in the shadow colour, so the outlines agree.
    Dibujo(sombra, picture, "Game", 1, Palette::Shadow);
  }
  e.Sombra = &sombra;
  Object& hueco = Escalado(set, "Hueco" + n, kHuecos[k - 1]);
  Dibujo(hueco, picture, "Game", 2, kHueco);
  // A child of the slot, because the glow clips look for it at "HuecoK/Destello". Order 0 keeps it
  // under the slot and its shadow.
  Object& destello = Hijo(hueco, "Destello", {0, 0, 0.1f});
  Dibujo(destello, "zone/destello", "Game", 0);
  destello.SetActive(false);
  e.Elemento = &hueco;
  Object& pieza = Escalado(set, "Pieza" + n, kPiezas[k - 1]);
  // The shadow is a child of the piece so that it follows the drag. Orders 199 and 200 keep both
  // above the slots, which use 0 to 2.
  Dibujo(Hijo(pieza, "SombraPieza", {0.1f, -0.12f, 0.05f}), picture, "Game", 199, Palette::Shadow);
  Dibujo(pieza, picture, "Game", 200, color);
  // Starting places are at least 2.2 units apart in height or 2.6 across, so these 2 x 2 boxes do
  // not overlap before a piece is moved.
  Toque(pieza, {2, 2});
  pieza.AddComponent<ArrastreForma>();
  e.Puzzle = &pieza;
  return e;
}

}  // namespace

void Didactico2SceneBuilder::Build(platform::Scene& scene) {
  Camara(scene, Palette::Sky(1));
  Object& fondos = Fondo(scene, 1);

  Object& raiz = scene.CreateObject("PuzzleManager");
  // The animator sits on the root, so every path in the controller starts at "Contenido/".
  raiz.AddComponent<platform::Animator>(Controlador());
  PuzzleManagerDef pm;
  pm.ContenedorFondos = &fondos;
  pm.ColorPuzzleNumeros = Color::Hex(0xE6DDFF);
  pm.AyudaPrecisionNivel = {0.9f, 0.6f, 0.4f};
  Object& contenido = Hijo(raiz, "Contenido");
  pm.Titulo = &Titulo(contenido, "Titulo", "", {0, 4.1f, 0}, 0.9f, 12);
  // Titulo returns the Localizator of the inner text; Marco climbs to the outer object, which is
  // the one to anchor and the one the entrance clip scales.
  AlBorde(Marco(*pm.Titulo), 0.9f);

  Object& formas = Hijo(contenido, "PuzleFormas");
  pm.ContenedorPuzleFormas = &formas;
  for (int k = 1; k <= 5; ++k) pm.ElementosPuzzle[static_cast<size_t>(k - 1)] = Elemento(formas, k, "formas/cuadrado", Color::White(), false);
  Object& fijo = Hijo(formas, "Puzzle1Fijo", {0, 3.1f, 0});
  fijo.transform().SetLocalScale({0.45f, 0.45f, 1});
  Dibujo(fijo, "", "HUD", 20);
  pm.Puzzle1Fijo = &fijo;

  Object& numeros = Hijo(contenido, "PuzleNumeros");
  pm.ContenedorPuzleNumeros = &numeros;
  for (int k = 1; k <= 5; ++k) {
    // Piece k shows the number k - 1: the first is 0 and the fifth is 4. The same value goes into
    // numero, so picture and number must change together.
    const std::string picture = "numeros/" + std::to_string(k - 1);
    ElementoPuzzle e = Elemento(numeros, k, picture, Palette::Game(k - 1), true);
    e.numero = k - 1;
    pm.ElementosPuzzleNumeros[static_cast<size_t>(k - 1)] = e;
  }
  // Both sets stand in the same places, so only one may be active; the shapes are the one left on
  // here.
  numeros.SetActive(false);

  Object& celebracion = Chispas(contenido, "Celebracion", {0, 0, -1}, true);
  celebracion.SetActive(false);

  // Each helper hands back the object for the next: text, outer frame, touch box with its spoken
  // key, anchor. The negative distance means 0.55 units from the bottom edge.
  AlBorde(Hablada(Marco(Titulo(contenido, "Consigna", "Lleva cada pieza a su sitio", {0, -4.4f, 0}, 0.55f, 15)),
                  "Lleva cada pieza a su sitio", {12, 1.3f}),
          -0.55f);
  Bravo(contenido);
  BotonAtras(contenido);
  Voz(scene);
  // Added last, once the definition holds every pointer; pm is moved from and must not be used
  // afterwards.
  raiz.AddComponent<PuzzleManager>(std::move(pm));
}

}  // namespace kelvora
