// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/SeleccionJugadorTemplate.h"

#include <memory>
#include <string>

#include "language/Localizator.h"
#include "menus/Boton.h"
#include "menus/BotonSeleccionJugador.h"
#include "menus/SeleccionjugadorManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {
namespace {

using namespace plantillas;

// Builds the character screen: an Animator and a SeleccionjugadorManager sit on the root, and
// everything visible hangs under its child "Contenido". Controlador makes the state machine that
// opens, closes and changes the pick, and Create builds the objects it moves. The two halves meet
// by text only: clip tracks name object paths and clip events name handlers, so a rename on one
// side must be repeated on the other. Create also fills the manager's pointers to the figures,
// icons and buttons.
constexpr int kCapaSeleccion = 5;

// The screen goes from Oculta to Abierta, rests in Vista, passes through a Cambio state for each
// pick and back to Vista, and leaves through Cerrando to Oculta.
std::shared_ptr<const platform::AnimatorController> Controlador() {
  auto c = std::make_shared<platform::AnimatorController>("SeleccionAvatar");
  c->AddTrigger("ActivarPantalla").AddTrigger("DesactivarPantalla").AddInteger("EstadoSeleccion", 0).AddTrigger("CambioJugador");
  auto oculta = AnimationClip::Make(0.01f, false);
  // The track switches off "Contenido", not the root, because the root carries the animator that
  // must later react to ActivarPantalla.
  oculta->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
  auto abierta = AnimationClip::Make(0.35f, false);
  abierta->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.35f, 1))
      .Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}))
      .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}))
      .Event(0, "SeleccionJugadorAparecer")
      .Event(0.05f, "_elegirActual");
  auto cerrando = AnimationClip::Make(0.25f, false);
  // The content shrinks first and is switched off only at 0.25 s, the end of the clip; switched
  // off earlier, the shrinking would not be seen. Oculta then keeps it off.
  cerrando->Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.25f, 0.3f))
      .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 0.25f, 0.3f))
      .Track("Contenido", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.25f, 0}}))
      .Event(0, "SeleccionJugadorDesaparecer")
      .Event(0.25f, "_deseleccionar")
      .Event(0.25f, "SeleccionJugadorResetear");
  // Vista has no clip: it is the resting state between picks.
  c->AddState("Oculta", oculta).AddState("Abierta", abierta).AddState("Vista", nullptr).AddState("Cerrando", cerrando);
  c->AddTransition("Oculta", "Abierta").WhenTrigger("ActivarPantalla");
  c->AddTransition("Abierta", "Vista").ExitTime(1);
  c->AddTransition("Cerrando", "Oculta").ExitTime(1);
  for (int k = 0; k < 4; ++k) {
    // The picked figure hops in.
    const std::string figura = "Contenido/Figura/Jugador" + std::to_string(k);
    auto cambio = AnimationClip::Make(0.35f, false);
    // A pick can interrupt Abierta while the content is still growing from 0.3, so these constant
    // tracks put it at full size and keep it active. The event passes k on to SeleccionarJugador.
    cambio->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.35f, 1))
        .Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve::Constant(0, 0.35f, 1))
        .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve::Constant(0, 0.35f, 1))
        .Track(figura, AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.18f, 0.5f}, {0.35f, 0}}))
        .Event(AnimationEvent{0, "SeleccionarJugador", "", k, 0});
    c->AddState("Cambio" + std::to_string(k), cambio);
  }
  // Every state is there before the transitions between them: a quick second pick jumps too.
  for (int k = 0; k < 4; ++k) {
    const std::string nombre = "Cambio" + std::to_string(k);
    // The trigger says that the pick changed and the integer says to whom: EstadoSeleccion 2 with
    // CambioJugador leads to Cambio2. The integer must be right when the trigger is handled, and a
    // value outside 0 to 3 matches no transition.
    for (const char* desde : {"Abierta", "Vista", "Cambio0", "Cambio1", "Cambio2", "Cambio3"})
      c->AddTransition(desde, nombre).WhenTrigger("CambioJugador").WhenEquals("EstadoSeleccion", k);
    c->AddTransition(nombre, "Vista").ExitTime(1);
  }
  // Closing works from each open state, also in the middle of a hop. Oculta and Cerrando have no
  // such transition.
  for (const char* desde : {"Abierta", "Vista", "Cambio0", "Cambio1", "Cambio2", "Cambio3"})
    c->AddTransition(desde, "Cerrando").WhenTrigger("DesactivarPantalla");
  return c;
}

Object& TextoLocal(Object& padre, const std::string& nombre, const std::string& clave, Vector3 pos, float tam) {
  Object& o = Hijo(padre, nombre, pos);
  Texto(o, clave, tam, Palette::TextDark, "UI", 5);
  o.AddComponent<Localizator>();
  return o;
}

}  // namespace

platform::Animator& SeleccionJugadorTemplate::Create(Object& menu, float altura) {
  // The screen is built 10 units below the place where it is shown: with altura -14, it waits at y
  // -24 and is seen at y -14. The manager gets both positions.
  const Vector3 vista{0, altura, -2}, fuera{0, altura - 10, -2};
  Object& pantalla = Hijo(menu, "SeleccionJugador", fuera);
  auto& animator = pantalla.AddComponent<platform::Animator>(Controlador());
  auto& sm = pantalla.AddComponent<SeleccionjugadorManager>();
  sm._posicionEstado1 = vista;
  sm._posicionEstado0 = fuera;

  Object& s = Hijo(pantalla, "Contenido");
  // A veil behind the panel swallows touches meant for the forest under it.
  Object& velo = Hijo(s, "Velo", {0, 0, 0.5f});
  // 40 x 20 units: the whole view of every screen from 4:3 (17.8 x 13.3) to 21:9 (23.3 x 10),
  // also while the panel pops in from 0.8 of its size.
  velo.transform().SetLocalScale({10, 5, 1});
  Dibujo(velo, "gameplay/pantallas/velo", "UI", 0, Color(1, 1, 1, 0.55f));
  // The collider's size is multiplied by the veil's scale: 4 x 4 under 10 x 5 covers 40 x 20.
  Caja(velo, {4, 4}, kCapaSeleccion);
  Object& fondo = Hijo(s, "Fondo");
  fondo.transform().SetLocalScale({1, 1, 1});
  Dibujo(fondo, "inicio/panel", "UI", 1);
  TextoLocal(s, "Pregunta", "¿Con quién quieres jugar?", {0, 2.9f, -0.1f}, 0.6f);

  // The big figure of the pick and the stars that go with it.
  Object& figura = Hijo(s, "Figura", {-2.7f, 0.4f, -0.1f});
  Object& estrellas = Hijo(s, "Estrellas", {-2.7f, -1.6f, -0.1f});
  Dibujo(Hijo(estrellas, "Estrella", {-0.5f, 0, 0}), "gameplay/estrella", "UI", 6).transform().SetLocalScale({0.7f, 0.7f, 1});
  Object& numero = Hijo(estrellas, "NumeroEstrellas", {0.4f, 0, -0.05f});
  sm.NumeroEstrellas = &Texto(numero, "0", 0.6f, Palette::TextDark, "UI", 7);

  // The index k links everything about one character: the figure, the icon, Seleccion, the state
  // "Cambio" plus k and the place in sm.Jugadores. Changing the count of four means changing the
  // loops in Controlador as well.
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k);
    AvatarJugador a;
    // This name and its place under "Figura" form the path that the hop animation moves.
    Object& jugador = Hijo(figura, "Jugador" + n);
    jugador.transform().SetLocalScale({1.9f, 1.9f, 1});
    Dibujo(jugador, "gameplay/heroe-" + n + "-aterrizar", "UI", 6);
    jugador.SetActive(false);
    a.Jugador = &jugador;

    // Icons in two rows on the right.
    Object& icono = Hijo(s, "IconoJugador" + n, {1.0f + 2.1f * static_cast<float>(k % 2), 1.0f - 2.1f * static_cast<float>(k / 2), -0.2f});
    icono.SetLayer(kCapaSeleccion);
    auto& circulo = icono.AddComponent<platform::CircleCollider>();
    // Neighbouring icons are 2.1 apart and each circle is 1.6 wide, which leaves 0.5 between touch
    // areas.
    circulo.SetRadius(0.8f);
    circulo.SetTrigger(true);
    Dibujo(icono, "inicio/marco-icono", "UI", 6).transform().SetLocalScale({1, 1, 1});
    Dibujo(Hijo(icono, "Retrato", {0, 0, -0.05f}), "gameplay/heroe-" + n + "-retrato", "UI", 7);
    // Character 0 gets no padlock object, so code that looks for "Candado" must expect it to be
    // absent there.
    if (k > 0) {
      Object& candado = Hijo(icono, "Candado", {0.55f, -0.55f, -0.1f});
      candado.transform().SetLocalScale({0.55f, 0.55f, 1});
      Dibujo(candado, "inicio/candado", "UI", 9);
    }
    icono.AddComponent<BotonSeleccionJugador>().Seleccion = k;
    a.IconoSeleccion = &icono;

    Object& marca = Hijo(icono, "Confirmado", {0.6f, 0.6f, -0.1f});
    marca.transform().SetLocalScale({0.45f, 0.45f, 1});
    Dibujo(marca, "gameplay/botones/ok", "UI", 9);
    marca.SetActive(false);
    a.Confirmado = &marca;
    // The entry is copied into the list, so its pointers have to be set before this line.
    sm.Jugadores.push_back(a);
  }

  // Play (shown when the pick may play), the padlock in its place otherwise, and back.
  Object& play = Hijo(s, "BotonJugarMinijuego", {4.3f, -2.6f, -0.2f});
  Caja(play, {1.6f, 1.6f}, kCapaSeleccion);
  Dibujo(play, "gameplay/botones/continuar", "UI", 6);
  auto& boton = play.AddComponent<Boton>();
  boton.Entrada = "confirmar-avatar";
  sm.BotonPlay = &boton;
  sm.BotonSeleccionado = &play;
  // Stands at the same position as the play button but has no collider or Boton; it starts hidden.
  Object& bloqueado = Hijo(s, "IndicadorNoSeleccionado", {4.3f, -2.6f, -0.2f});
  Dibujo(bloqueado, "inicio/candado", "UI", 6);
  bloqueado.SetActive(false);
  sm.IndicadorNoSeleccionado = &bloqueado;

  Object& atras = Hijo(s, "BotonAtrasAvatar", {-4.6f, 2.9f, -0.2f});
  Caja(atras, {1.4f, 1.4f}, kCapaSeleccion);
  Dibujo(atras, "gameplay/botones/atras", "UI", 6);
  atras.AddComponent<Boton>().Entrada = "atras-avatar";

  // Matches what Oculta holds, so the content is already hidden before the animator first runs.
  s.SetActive(false);
  return animator;
}

}  // namespace kelvora
