// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/ZonaDidacticaSceneBuilder.h"

#include <memory>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Palette.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "language/Localizator.h"
#include "scenes/DidacticoComun.h"
#include "scenes/templates/Piezas.h"
#include "zone/BotonZonaDidactica.h"
#include "zone/ZonaDidacticaManager.h"

namespace kelvora {
namespace {
using namespace plantillas;
using namespace zona_escena;

// Entry, row, column; the seven exercises in the order of the saved lock flags 0 to 6.
struct Ejercicio {
  // Key shared by the button's object name, the "Candado" lock name, the clip paths in
  // Controlador, the picture chosen in Icono and BotonZonaDidactica::Entrada. Change it in one
  // place only and the clips no longer find their objects.
  const char* entrada;
  // Shown under the button and used for nothing else, so it can change without touching the key:
  // "PuzzleFormas" reads "Formas".
  const char* nombre;
  float x, y;
};
// Build walks the whole table, but Controlador counts to a literal 7; a new row needs that bound
// raised too, or its button gets no entrance.
constexpr Ejercicio kEjercicios[] = {
    // Far enough apart for the longest name ("Trencaclosques") under each button.
    {"Rompecabezas", "Rompecabezas", -5.4f, 1.4f}, {"PuzzleFormas", "Formas", -1.8f, 1.4f},
    {"PuzzleAnimales", "Animales", 1.8f, 1.4f},    {"PuzzleNumeros", "Números", 5.4f, 1.4f},
    {"PuzzleSumar", "Sumar", -3.6f, -1.9f},        {"PuzzleRestar", "Restar", 0.0f, -1.9f},
    {"PuzzleContar", "Contar", 3.6f, -1.9f},
};
constexpr float kLadoBoton = 2.4f;

// Paths in these clips start at the object that holds the Animator, the root made in Build, so
// each name here has to match a child created there.
std::shared_ptr<const AnimatorController> Controlador() {
  auto c = std::make_shared<AnimatorController>("ZonaDidactica");
  c->AddTrigger("FinalZonaDidactica").AddBool("Rompecabezas").AddTrigger("Back");
  auto entrada = AnimationClip::Make(1.1f, false);
  entrada->Track("Contenido/Tamannos", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}}));
  Aparecer(*entrada, "Contenido/Titulo", 0);
  for (int i = 0; i < 7; ++i) {
    const std::string n = kEjercicios[i].entrada;
    // Buttons come in one after another, 0.08 s apart: the first at 0.15 s, the seventh at 0.15 +
    // 6 * 0.08 = 0.63 s, inside the 1.1 s clip.
    Aparecer(*entrada, "Contenido/Ejercicios/" + n, 0.15f + 0.08f * static_cast<float>(i));
    // The lock is a sibling of its button, not a child, so it needs its own track with the same
    // delay to arrive together with it.
    Aparecer(*entrada, "Contenido/Ejercicios/Candado" + n, 0.15f + 0.08f * static_cast<float>(i));
  }
  auto tamannos = AnimationClip::Make(0.8f, false);
  Desaparecer(*tamannos, "Contenido/Ejercicios", 0, 0.3f);
  // Both groups switch at 0.3 s, the same time given to the two calls around this one; move one of
  // these times and the groups overlap or leave a gap.
  tamannos->Track("Contenido/Ejercicios", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.3f, 0}}))
      .Track("Contenido/Tamannos", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.3f, 1}}));
  Aparecer(*tamannos, "Contenido/Tamannos", 0.3f);
  // "Eligiendo" has no clip: it is the resting state while the child chooses, left only through
  // the triggers.
  c->AddState("Entrada", entrada).AddState("Eligiendo", nullptr).AddState("Tamannos", tamannos);
  c->AddState("Final", Cierre("CargarEscena", 0.6f)).AddState("Atras", Cierre("_volverAlMenu", 0.5f));
  c->AddTransition("Entrada", "Eligiendo").ExitTime(1);
  c->AddAnyStateTransition("Atras").WhenTrigger("Back");
  // One trigger serves two steps and the bool decides: true opens the sizes, false goes on to
  // "Final". It must hold its value by the time the trigger is read, and be false again after a
  // size is picked, or "Tamannos" would be entered once more.
  c->AddAnyStateTransition("Tamannos").WhenTrigger("FinalZonaDidactica").WhenTrue("Rompecabezas");
  c->AddAnyStateTransition("Final").WhenTrigger("FinalZonaDidactica").WhenFalse("Rompecabezas");
  return c;
}

// A panel with the exercise's picture on it; the picture is made of the game's own art.
void Icono(Object& boton, const std::string& entrada) {
  // Adds one picture as a child of the button, so positions are relative to its centre. Order 12
  // puts it over the panel, which is drawn at 10.
  auto pic = [&](const std::string& nombre, const std::string& picture, platform::Vector3 pos, float escala,
                 Color tinte = Color::White()) {
    Object& o = Hijo(boton, nombre, pos);
    o.transform().SetLocalScale({escala, escala, 1});
    Dibujo(o, picture, "HUD", 12, tinte);
  };
  // The tests exclude one another, and a key that matches none leaves the panel bare.
  if (entrada == "Rompecabezas") pic("Icono", "zone/icono-rompecabezas", {}, 1.1f);
  if (entrada == "PuzzleFormas") {
    pic("Forma1", "formas/triangulo", {-0.4f, 0.3f, 0}, 0.6f, Palette::Game(0));
    pic("Forma2", "formas/circulo", {0.4f, 0.3f, 0}, 0.6f, Palette::Game(1));
    pic("Forma3", "formas/cuadrado", {0, -0.45f, 0}, 0.6f, Palette::Game(3));
  }
  if (entrada == "PuzzleAnimales") {
    pic("Animal1", "animales/gato", {-0.35f, 0.2f, 0}, 0.65f, Palette::Game(4));
    pic("Animal2", "animales/pez", {0.4f, -0.35f, 0}, 0.55f, Palette::Game(1));
  }
  if (entrada == "PuzzleNumeros") {
    pic("Numero1", "numeros/1", {-0.55f, 0.1f, 0}, 0.55f, Palette::Game(0));
    pic("Numero2", "numeros/2", {0, -0.1f, 0}, 0.55f, Palette::Game(3));
    pic("Numero3", "numeros/3", {0.55f, 0.1f, 0}, 0.55f, Palette::Game(1));
  }
  if (entrada == "PuzzleSumar") pic("Icono", "zone/icono-sumar", {}, 1.05f);
  if (entrada == "PuzzleRestar") pic("Icono", "zone/icono-restar", {}, 1.05f);
  if (entrada == "PuzzleContar") pic("Icono", "zone/icono-contar", {}, 1.05f);
}

// Serves both the exercises and the puzzle sizes; the button is returned so that the caller can
// hang its picture and label on it.
Object& BotonEjercicio(Object& padre, const std::string& nombre, const std::string& entrada, platform::Vector3 pos,
                       const std::string& panel) {
  Object& b = Hijo(padre, nombre, pos);
  Toque(b, {kLadoBoton, kLadoBoton});
  Dibujo(b, panel, "HUD", 10);
  b.AddComponent<BotonZonaDidactica>().Entrada = entrada;
  return b;
}

}  // namespace

void ZonaDidacticaSceneBuilder::Build(platform::Scene& scene) {
  Camara(scene, Palette::Sky(1));
  Fondo(scene, 1);

  Object& raiz = scene.CreateObject("ZonaDidacticaManager");
  auto& anim = raiz.AddComponent<platform::Animator>(Controlador());
  auto& zm = raiz.AddComponent<ZonaDidacticaManager>();
  zm.sceneAnimator = &anim;
  Object& contenido = Hijo(raiz, "Contenido");
  AlBorde(Marco(Titulo(contenido, "Titulo", "¿A qué quieres jugar?", {0, 3.9f, 0}, 0.9f, 12)), 1.0f);

  Object& ejercicios = Hijo(contenido, "Ejercicios");
  for (const Ejercicio& e : kEjercicios) {
    // The key is passed twice, as object name for the clips and as entry for the button component.
    Object& b = BotonEjercicio(ejercicios, e.entrada, e.entrada, {e.x, e.y, 0}, "zone/boton-panel");
    Icono(b, e.entrada);
    // The panel's touch area ends 1.2 below the centre, so the label's position is 0.35 under it.
    Titulo(b, "Nombre", e.nombre, {0, -1.55f, 0}, 0.45f, 3.4f);
    Object& candado = Hijo(ejercicios, std::string("Candado") + e.entrada, {e.x, e.y, 0});
    Dibujo(candado, "zone/candado", "HUD", 10);
    candado.SetActive(false);
    // Pushed in table order, so index i here is also lock flag i; reordering the table would pair
    // saved flags with other exercises.
    zm.EjerciciosZonaEducativa.push_back({&b, &candado});
  }

  Object& tamannos = Hijo(contenido, "Tamannos");
  Titulo(tamannos, "Pregunta", "Rompecabezas", {0, 1.9f, 0}, 0.9f, 12);
  struct Tamanno {
    const char* entrada;
    int piezas;
    float x;
  };
  // The piece count picks both panel and label: 4 gives "zone/tamanno-4" and "4 piezas".
  for (Tamanno t : {Tamanno{"RompecabezasFacil", 2, -3.2f}, Tamanno{"RompecabezasMedio", 4, 0}, Tamanno{"RompecabezasDificil", 6, 3.2f}}) {
    Object& b = BotonEjercicio(tamannos, t.entrada, t.entrada, {t.x, -0.6f, 0}, "zone/tamanno-" + std::to_string(t.piezas));
    Titulo(b, "Cantidad", std::to_string(t.piezas) + " piezas", {0, -1.55f, 0}, 0.6f, 3);
  }
  // Keeps the sizes hidden from the moment the scene is built, before a clip has set anything.
  tamannos.SetActive(false);

  // Hangs from "Contenido" and not from either group, so it stays when the exercises give way to
  // the sizes.
  BotonAtras(contenido);
}

}  // namespace kelvora
