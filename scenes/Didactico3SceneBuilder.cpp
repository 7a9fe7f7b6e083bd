// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/Didactico3SceneBuilder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "language/Localizator.h"
#include "scenes/DidacticoComun.h"
#include "scenes/templates/Piezas.h"
#include "zone/ArrastreFormaDidactico3.h"
#include "zone/Didactico3Manager.h"
#include "zone/PuntosCantidad.h"

namespace kelvora {
namespace {
using namespace plantillas;
using namespace zona_escena;

constexpr float kFila = 1.5f, kFilaRespuestas = -2.0f;
constexpr float kRespuestasX[3] = {-3.2f, 0, 3.2f};
constexpr float kTamNumero = 1.1f;

// Paths of everything that fades between two exercises, in both sets.
std::vector<std::string> QueDesaparece() {
  // Each number is a child object with a path of its own, so it is listed beside its parent to
  // fade with it. The names must match those given in Burbuja, Respuesta and Numero.
  std::vector<std::string> p;
  for (const char* set : {"Contenido/Sumas/", "Contenido/Series/"}) {
    for (int a = 1; a <= 3; ++a) {
      p.push_back(std::string(set) + "Resultado" + std::to_string(a));
      p.push_back(std::string(set) + "Resultado" + std::to_string(a) + "/Cantidad");
    }
    // A series shows four operands and a sum two, as Build creates them.
    const int terminos = std::string(set) == "Contenido/Series/" ? 4 : 2;
    for (int i = 1; i <= terminos; ++i) {
      p.push_back(std::string(set) + "Operando" + std::to_string(i));
      p.push_back(std::string(set) + "Operando" + std::to_string(i) + "/Cantidad");
    }
  }
  p.push_back("Contenido/Sumas/Signo");
  p.push_back("Contenido/Sumas/Igual");
  return p;
}

// Exercises go round in a loop: Jugando, Desaparecen, Aparecen and Jugando again, until
// PuzzleConseguido is 1 and Fin takes over. Both sets are animated by the same clips.
std::shared_ptr<const AnimatorController> Controlador() {
  auto c = std::make_shared<AnimatorController>("Didactico3");
  c->AddInteger("PiezasDesaparecen").AddInteger("PuzzleConseguido").AddTrigger("PiezasDesaparecenTrigger").AddTrigger("Back");
  auto inicio = AnimationClip::Make(1.2f, false);
  // Each object pops in on its own: scaling a whole set would move its pieces onto the box.
  float cuando = 0;
  // Numbers are skipped because they already grow with their parent. The 14 remaining objects
  // start 0.04 s apart, the last at 0.56 s and settled at 0.96 s, within the 1.2 s clip.
  for (const std::string& p : QueDesaparece())
    if (p.find("Cantidad") == std::string::npos) Aparecer(*inicio, p, cuando += 0.04f);
  Aparecer(*inicio, "Contenido/Sumas/Caja", 0.3f);
  Aparecer(*inicio, "Contenido/Series/Caja", 0.3f);
  Aparecer(*inicio, "Contenido/Marcadores", 0.4f);
  auto desaparecen = AnimationClip::Make(2.4f, false);
  auto aparecen = AnimationClip::Make(0.5f, false);
  for (const std::string& p : QueDesaparece()) {
    // The solved exercise stays fully visible for 1.7 s and then fades in 0.7 s.
    desaparecen->Track(p, AnimatedProperty::Alpha, AnimationCurve({{0, 1}, {1.7f, 1}, {2.4f, 0}}));
    aparecen->Track(p, AnimatedProperty::Alpha, AnimationCurve({{0, 0}, {0.5f, 1}}));
  }
  for (const char* p : {"Contenido/Sumas/Puntos1", "Contenido/Sumas/Puntos2"}) {
    // The dots are many separate children, so the group is switched off and on as a whole instead
    // of fading. It goes at 1.9 s, during the fade, and returns 0.3 s into the next exercise.
    desaparecen->Track(p, AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {1.9f, 0}}));
    aparecen->Track(p, AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.3f, 1}}));
  }
  auto fin = AnimationClip::Make(3.6f, false);
  fin->Track("Contenido/Celebracion", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {3.0f, 0}}));
  for (int i = 1; i <= 4; ++i) {
    const std::string m = "Contenido/Marcadores/Acierto" + std::to_string(i);
    // The markers jump one after another: marker 4 waits until 0.8 s, peaks at 1.0 s and is back
    // to its size at 1.2 s.
    const float t = 0.2f * static_cast<float>(i);
    const AnimationCurve salto({{0, 1}, {t, 1}, {t + 0.2f, 1.5f}, {t + 0.4f, 1}});
    fin->Track(m, AnimatedProperty::ScaleX, salto).Track(m, AnimatedProperty::ScaleY, salto);
  }
  // The load event is on the clip's last instant, so the celebration is seen whole before the
  // scene changes.
  fin->Event(0.5f, "Felicitar").Event(3.6f, "_cargarGameplay");
  MostrarBravo(*fin, 0.9f);
  c->AddState("Inicio", inicio).AddState("Jugando", nullptr).AddState("Desaparecen", desaparecen);
  c->AddState("Aparecen", aparecen).AddState("Fin", fin).AddState("Atras", Cierre("_cargarMenu"));
  c->AddAnyStateTransition("Atras").WhenTrigger("Back");
  // From the playing states only, so that the back animation, once started, is not undone.
  for (const char* s : {"Inicio", "Jugando", "Desaparecen", "Aparecen"}) c->AddTransition(s, "Fin").WhenEquals("PuzzleConseguido", 1);
  c->AddTransition("Inicio", "Jugando").ExitTime(1);
  // The trigger is accepted here and during Aparecen, so an answer given while the new exercise is
  // still fading in also moves on.
  c->AddTransition("Jugando", "Desaparecen").WhenTrigger("PiezasDesaparecenTrigger");
  c->AddTransition("Aparecen", "Desaparecen").WhenTrigger("PiezasDesaparecenTrigger");
  // There is no exit time: the integer alone holds this state. It has to be other than 0 when the
  // trigger fires and go back to 0 after the fade ends at 2.4 s, or the pieces would return before
  // they have gone.
  c->AddTransition("Desaparecen", "Aparecen").WhenEquals("PiezasDesaparecen", 0);
  c->AddTransition("Aparecen", "Jugando").ExitTime(1);
  return c;
}

platform::TextMesh& Numero(Object& o, const std::string& texto, float tam = kTamNumero) {
  // The child's name is part of the fading paths. The small negative z and order 210 keep the
  // number in front of its bubble.
  return Texto(Hijo(o, "Cantidad", {0, 0, -0.05f}), texto, tam, Palette::TextDark, "Game", 210);
}

// Creates operand i of a set and returns the object together with its number, so that both can be
// reached later. The "0" is only a starting text.
Operando Burbuja(Object& set, int i, float x, float escala) {
  Object& o = Hijo(set, "Operando" + std::to_string(i), {x, kFila, 0});
  o.transform().SetLocalScale({escala, escala, 1});
  Dibujo(o, "zone/operando", "Game", 100);
  return {&o, &Numero(o, "0")};
}

// Dots to count under an operand of the sums, in the operand's own colour.
void Puntos(Object& set, const Operando& op, float x, Color color) {
  // Takes the digits after "Operando" from the name, so "Operando2" gives "Puntos2", the path the
  // controller switches. Renaming the operands breaks this link.
  Object& p = Hijo(set, "Puntos" + op.Elemento->name().substr(std::string("Operando").size()), {x, -0.2f, 0});
  auto& pc = p.AddComponent<PuntosCantidad>();
  // Refers to the operand's own text, so the dots and the number on screen share one source.
  pc.Etiqueta = op.Cantidad;
  // A fixed stock of 20 dots, all hidden at first and stored in order; no more are created here.
  for (int k = 0; k < 20; ++k) {
    Object& d = Hijo(p, "Punto" + std::to_string(k + 1));
    Dibujo(d, "zone/punto", "Game", 90, color);
    d.SetActive(false);
    pc.Puntos.push_back(&d);
  }
}

// a runs from 1 to 3 and picks the column. The three answers of a set share one box.
Resultado Respuesta(Object& set, int a, Object& caja) {
  Object& o = Hijo(set, "Resultado" + std::to_string(a), {kRespuestasX[a - 1], kFilaRespuestas, 0});
  Dibujo(o, "zone/pieza-respuesta", "Game", 200, Palette::ButtonFace);
  Toque(o, {1.8f, 1.8f});
  o.AddComponent<ArrastreFormaDidactico3>();
  Resultado r{&o, &Numero(o, "0"), &caja};
  // Lowers the number from 210 to 201, just above its own tile at 200.
  r.Cantidad->SetSortingOrder(201);
  return r;
}

Object& CajaRespuesta(Object& set, float x) {
  // Half a unit behind the row and at order 50, so that an answer tile at 200 covers both the box
  // and its question mark.
  Object& c = Hijo(set, "Caja", {x, kFila, 0.5f});
  Dibujo(c, "zone/caja-respuesta", "Game", 50);
  // The missing number, until an answer covers it.
  Texto(Hijo(c, "Pregunta", {0, 0, -0.05f}), "?", 1.4f, Color::Hex(0xB8B8C2), "Game", 51);
  return c;
}

}  // namespace

void Didactico3SceneBuilder::Build(platform::Scene& scene) {
  Camara(scene, Palette::Sky(5));
  Fondo(scene, 5);

  Object& raiz = scene.CreateObject("Didactico3Manager");
  raiz.AddComponent<platform::Animator>(Controlador());
  Didactico3ManagerDef dm;
  dm.AyudaPrecisionNivel = {0.9f, 0.6f, 0.4f};
  dm.ColorAciertoConseguido = Palette::Good;
  dm.ColorAciertoNoConseguido = Palette::Danger;
  dm.ColorAciertoConFallo = Palette::Warning;
  Object& contenido = Hijo(raiz, "Contenido");

  Object& sumas = Hijo(contenido, "Sumas");
  dm.ContenedorSumas = &sumas;
  dm.Operandos[0] = Burbuja(sumas, 1, -4.6f, 1);
  // The plus sign stands midway between the operands: (-4.6 - 0.9) / 2 = -2.75.
  Texto(Hijo(sumas, "Signo", {-2.75f, kFila, 0}), "+", 1.9f, Palette::TextDark, "Game", 100);
  dm.Operandos[1] = Burbuja(sumas, 2, -0.9f, 1);
  Texto(Hijo(sumas, "Igual", {0.95f, kFila, 0}), "=", 1.4f, Palette::TextDark, "Game", 100);
  AlBorde(Hablada(Marco(Titulo(sumas, "Consigna", "¿Cuántos son?", {0, -4.3f, 0}, 0.6f, 15)), "¿Cuántos son?", {8, 1.3f}),
          -0.6f);
  // Each group takes the x of its operand, so the dots stand right under the number they count.
  // The series have none.
  Puntos(sumas, dm.Operandos[0], -4.6f, Palette::Game(0));
  Puntos(sumas, dm.Operandos[1], -0.9f, Palette::Game(1));
  Object& caja = CajaRespuesta(sumas, 2.9f);
  for (int a = 1; a <= 3; ++a) dm.Resultados[static_cast<size_t>(a - 1)] = Respuesta(sumas, a, caja);

  Object& series = Hijo(contenido, "Series");
  dm.ContenedorSeries = &series;
  // The operands stand 1.95 units apart, at -5.1, -3.15, -1.2 and 0.75, which leaves the right
  // side free for the box at 3.2.
  for (int i = 1; i <= 4; ++i)
    dm.OperandosSeries[static_cast<size_t>(i - 1)] = Burbuja(series, i, -5.1f + 1.95f * static_cast<float>(i - 1), 0.95f);
  AlBorde(Hablada(Marco(Titulo(series, "Consigna", "¿Qué número falta?", {0, -4.3f, 0}, 0.6f, 15)), "¿Qué número falta?",
                  {8, 1.3f}),
          -0.6f);
  Object& cajaSerie = CajaRespuesta(series, 3.2f);
  for (int a = 1; a <= 3; ++a) dm.ResultadosSeries[static_cast<size_t>(a - 1)] = Respuesta(series, a, cajaSerie);
  // Sums and series share the same rows, so one of them has to be inactive; the sums are left on
  // here.
  series.SetActive(false);

  Object& icono = Hijo(contenido, "IconoError", {4.3f, 2.9f, -0.5f});
  // Only the renderer is disabled; the object stays active.
  Dibujo(icono, "zone/icono-error", "HUD", 30).SetEnabled(false);

  Object& marcadores = Hijo(contenido, "Marcadores", {0, 4.1f, 0});
  AlBorde(marcadores, 0.9f);
  // With four exercises the markers stand at -1.8, -0.6, 0.6 and 1.8, centred on the row. The Fin
  // clip animates Acierto1 to Acierto4 by name, so a change of kEjercicios also needs a change
  // there and in these positions.
  for (int i = 1; i <= Didactico3Manager::kEjercicios; ++i)
    Dibujo(Hijo(marcadores, "Acierto" + std::to_string(i), {-1.8f + 1.2f * static_cast<float>(i - 1), 0, 0}), "zone/marcador",
           "HUD", 20, Palette::ButtonDisabled);

  Object& celebracion = Chispas(contenido, "Celebracion", {0, 0, -1}, true);
  celebracion.SetActive(false);

  Bravo(contenido);
  BotonAtras(contenido);
  Voz(scene);
  // Goes last because the definition is moved into the manager and must be complete by then.
  raiz.AddComponent<Didactico3Manager>(std::move(dm));
}

}  // namespace kelvora
