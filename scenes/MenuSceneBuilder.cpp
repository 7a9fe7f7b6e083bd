// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/MenuSceneBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language/Consigna.h"
#include "core/IdiomasVoz.h"
#include "core/Personajes.h"
#include "language/Idiomas.h"
#include "language/Localizator.h"
#include "language/LogoPebblo.h"
#include "menus/AnclaInferior.h"
#include "menus/AppVersionUI.h"
#include "menus/Boton.h"
#include "menus/BotonEnlace.h"
#include "menus/BotonIdioma.h"
#include "menus/BotonPatronesColor.h"
#include "menus/BotonPoliticaPrivacidad.h"
#include "menus/BotonSeleccion.h"
#include "menus/BotonUsuario.h"
#include "menus/BrujaFX.h"
#include "menus/EstadosBruja.h"
#include "menus/EstrellaEntregada.h"
#include "menus/FormaEntregada.h"
#include "menus/MenuManager.h"
#include "menus/TextoAjustado.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TouchAreas.h"
#include "scenes/GameplayDressing.h"
#include "scenes/ParentalControlTemplate.h"
#include "scenes/SeleccionJugadorTemplate.h"
#include "scenes/VoiceManagerTemplate.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"
#include "uianim/BarraProgreso.h"
#include "uianim/ContadorEstrellas.h"

namespace kelvora {
namespace {

using namespace plantillas;
using E = MenuManager::EstadosMenu;

using Controlador = std::shared_ptr<const AnimatorController>;

// Builds the whole main menu in code: title, forest and house stand at three heights under one
// MenuManager object, and an animator moves the camera between them. Small helpers make pictures,
// buttons, texts and panels; the controller functions build the state machines; the place
// functions create the objects and note pointers to them in a shared MenuManagerDef, which is
// handed to MenuManager at the end. Animation tracks find their objects by name path, so a renamed
// object needs its tracks renamed too. The settings panel has to be built before the language
// panel, which links to its voice buttons.
constexpr float kTitulo = MenuSceneBuilder::kAlturaTitulo;
constexpr float kBosque = MenuSceneBuilder::kAlturaBosque;
constexpr float kCasa = MenuSceneBuilder::kAlturaCasa;
// Sizes the table below and drives the loop in Bosque, so another witch needs an entry in the
// table as well as her pictures.
constexpr int kNumBrujas = 6;
/// The last state of each witch, 1 to 6.
constexpr std::array<int, kNumBrujas> kUltimoEstado = {4, 5, 6, 5, 5, 5};
/// Buttons stand within the width a 4:3 screen shows (13.3 units).
constexpr float kBorde = 5.6f;
// Layer of the play button's touch box alone; the other touch areas made here are on layer 5. That
// lets the menu's ray pick out the play button with a one-layer mask.
constexpr int kCapaTitulo = 6;


// Makes a clip event that carries a text, such as the name of a scene or of an animation. Events
// without a text use the shorter Event(time, operation) form directly. The time is in seconds from
// the start of the clip.
AnimationEvent Evento(float t, std::string op, std::string texto = "") {
  AnimationEvent e;
  e.time = t;
  e.operation = std::move(op);
  e.stringParameter = std::move(texto);
  return e;
}

// ---------------------------------------------------------------- pieces

/// A touchable picture of `tam` world units sending `entrada` to the menu.
Object& BotonMenu(Object& padre, const std::string& nombre, const std::string& entrada, const std::string& picture,
                  Vector3 pos, float tam = 1.4f, const std::string& capa = "HUD", int orden = 10) {
  Object& b = Hijo(padre, nombre, pos);
  // The size goes to the touch box and not to the picture, which is drawn at its own scale. A call
  // with 1.8 therefore widens the area that reacts and leaves the drawing as it was.
  Caja(b, {tam, tam}, 5);
  auto& sr = Dibujo(b, picture, capa, orden);
  (void)sr;
  // This string is the whole link between the button and the menu, and several buttons may send
  // the same one: "config" is sent by the gear on the title and by the close button of the
  // settings panel.
  b.AddComponent<Boton>().Entrada = entrada;
  return b;
}

/// A localized text; `ancho` (world units) is the room it has, which a long translation keeps to;
/// with `alto` it may take a second line within that height.
Object& TextoMenu(Object& padre, const std::string& nombre, const std::string& clave, Vector3 pos, float tam,
                  Color color, const std::string& capa, int orden, float ancho = 0, float alto = 0) {
  Object& o = Hijo(padre, nombre, pos);
  // The Spanish text is set first and Localizator is given no key of its own, so the wording
  // passed here must stay the same as the entry it is meant to find.
  Texto(o, clave, tam, color, capa, orden);
  o.AddComponent<Localizator>();
  // A width of 0 means no limit and adds no fitting component. A width with a height of 0 limits
  // the text without giving it room for a second line.
  if (ancho > 0) {
    auto& ajuste = o.AddComponent<TextoAjustado>();
    ajuste.AnchoMaximo = ancho;
    ajuste.AltoMaximo = alto;
  }
  return o;
}

/// The word under a button of the settings panel: hung from just below the button, so a second
/// line grows downwards, away from it; within the panel's rim.
void Rotulo(Object& p, const std::string& nombre, const std::string& clave, float x, float yBoton, float tam) {
  // The text starts 0.76 under the button's centre, just clear of a 1.4 button, which reaches 0.7
  // down. Its 2.26 of width fits the 2.3 between neighbouring buttons, so two long words side by
  // side do not touch.
  Object& o = TextoMenu(p, nombre, clave, {x, yBoton - 0.76f, -0.1f}, tam, Palette::TextDark, "UI", 5, 2.26f, 1.05f);
  // With the anchor at the top, y is the upper edge of the text. For the row at -0.6 the word
  // starts at -1.36 and, with its full 1.05 of height, ends at -2.41.
  o.GetComponent<platform::TextMesh>()->SetAnchor(platform::TextAnchor::UpperCenter);
}

/// A panel picture with a veil behind it that swallows touches meant for what lies under it,
/// unless `veloAtrapa` is false: then only the panel itself catches them.
Object& Panel(Object& padre, const std::string& nombre, Vector3 pos, const std::string& picture, float ancho, float alto,
              bool veloAtrapa = true) {
  // The root of the panel keeps a scale of 1 and just the veil and the background are stretched,
  // so whatever callers place inside is measured in plain units. Veil and background take orders 0
  // and 1 of the "UI" layer; contents must use higher ones.
  Object& p = Hijo(padre, nombre, pos);
  Object& velo = Hijo(p, "Velo", {0, 0, 0.5f});
  // 40 x 20 units: the whole view of every screen from 4:3 (17.8 x 13.3) to 21:9 (23.3 x 10),
  // also while the panel pops in from 0.8 of its size.
  velo.transform().SetLocalScale({10, 5, 1});
  Dibujo(velo, "gameplay/pantallas/velo", "UI", 0, Color(1, 1, 1, 0.55f));
  // The box is given in the veil's own units: 4 x 4 under a scale of 10 x 5 covers 40 x 20, the
  // same area as the picture.
  if (veloAtrapa) Caja(velo, {4, 4}, 5);
  Object& fondo = Hijo(p, "Fondo");
  Dibujo(fondo, picture, "UI", 1);
  // The divisors are the picture's own size, 8 x 6 units. The settings panel, 10 x 7.6, gets a
  // scale of 1.25 x 1.27, and a box of 8 x 6 on this object stretches along with it.
  fondo.transform().SetLocalScale({ancho / 8.f, alto / 6.f, 1});
  if (!veloAtrapa) Caja(fondo, {8, 6}, 5);
  return p;
}

// Puts a spark emitter on a child object of its own and returns it, so the caller can hand it to
// the component or menu field that sets it off. Where the sparks appear is decided by the parent
// passed in.
platform::ParticleEffect& Chispas(Object& padre, const std::string& nombre, Color color, int cantidad, float tam) {
  return Emisor(Hijo(padre, nombre), "gameplay/fx/chispa", particulas::CelebracionMenu(color, cantidad, tam), "FX", 50);
}

/// A place's background, 20 x 14 units, a little wider for the widest screens; 4:3 screens see
/// more of its top and bottom.
void Fondo(Object& padre, const std::string& nombre, const std::string& picture) {
  // A depth of 5 puts the picture behind the rest of the place, which stands around 0. The scale
  // of 1.2 turns its 20 units of width into 24, enough for the 23.3 that a 21:9 screen shows.
  Object& f = Hijo(padre, nombre, {0, 0, 5});
  f.transform().SetLocalScale({1.2f, 1, 1});
  Dibujo(f, picture, "Background", 0);
}

// ---------------------------------------------------------------- animated moves

AnimationCurve Camara(float desde, float hasta, float dur) { return AnimationCurve::EaseInOut(0, desde, dur, hasta); }

// The menu's own clips: the camera between the three places, the delivery, the ways out.
Controlador ControladorMenu() {
  // The machine has three kinds of state: short "En" states that set the camera at a place at
  // once, resting states with no clip where "Estado" is looked at, and moves or exits that play to
  // their end. Clips start scene loads and other menu work through named events, so event names
  // must match operations the menu knows.
  auto c = std::make_shared<AnimatorController>("Menu");
  c->AddInteger("Estado", static_cast<int>(E::Titulo));
  const std::string cam = "Main Camera";
  // Holds the camera at one height for the whole clip. The exits use it too, so the view stays on
  // their place while their other tracks run.
  auto fija = [&](float y, float dur) {
    auto clip = AnimationClip::Make(dur, false);
    clip->Track(cam, AnimatedProperty::PositionY, AnimationCurve::Constant(0, dur, y));
    return clip;
  };
  auto viaje = [&](float desde, float hasta) {
    auto clip = AnimationClip::Make(0.9f, false);
    clip->Track(cam, AnimatedProperty::PositionY, Camara(desde, hasta, 0.9f));
    return clip;
  };

  // Leaving the house puts away what its ways out showed.
  auto limpiar = [](AnimationClip& clip, float dur) {
    // The exit clips switch these objects on and hide the order bubble, and nothing in those clips
    // switches them back. Without this, a return from a failed exit would leave the spell or the
    // curtain showing on the next visit to the house.
    for (const char* o : {"Casa/Hechizo", "Casa/TextoHechizo", "Casa/Telon"})
      clip.Track(o, AnimatedProperty::Active, AnimationCurve::Constant(0, dur, 0));
    clip.Track("Casa/Pedido", AnimatedProperty::Active, AnimationCurve::Constant(0, dur, 1));
  };
  auto enTitulo = fija(kTitulo, 0.05f);
  // Saying the title hangs on this clip alone, which is entered from the start state, so coming
  // back to the title from the forest or the house does not fire it again.
  enTitulo->Event(0, "AnimacionDinoState").Event(Evento(0.05f, "_decirTitulo"));
  auto tituloABosque = viaje(kTitulo, kBosque);
  // Fired at 0.9, the last moment of the trip, when the camera has reached the forest. The trip
  // back from the house does the same.
  tituloABosque->Event(0.9f, "Recolocar");
  auto bosqueATitulo = viaje(kBosque, kTitulo);
  bosqueATitulo->Event(0.9f, "AnimacionDinoState");
  auto bosqueACasa = viaje(kBosque, kCasa);
  // Fired at the start of the trip, so the characters are put back before the house comes to rest
  // in view. The direct trip from the title to the house does this too.
  bosqueACasa->Event(0, "_reestablecerPersonajes");
  auto casaABosque = viaje(kCasa, kBosque);
  casaABosque->Event(0.9f, "Recolocar");
  limpiar(*casaABosque, 0.9f);
  limpiar(*bosqueACasa, 0.9f);
  auto casaATitulo = AnimationClip::Make(1.2f, false);
  casaATitulo->Track(cam, AnimatedProperty::PositionY, Camara(kCasa, kTitulo, 1.2f)).Event(1.2f, "AnimacionDinoState");
  limpiar(*casaATitulo, 1.2f);

  // The camera is held at the house from the first moment because this state is entered straight
  // from the start, without passing through EnCasa. The hero cheers at 0.1 and the shapes are
  // delivered at 0.8, inside the clip's one second.
  auto entrega = fija(kCasa, 1.0f);
  entrega->Event(Evento(0.1f, "AnimacionDino", "Celebrar")).Event(0.8f, "entregarFormas");
  auto cargaGameplay = fija(kCasa, 1.3f);
  // The curtain is switched on at 0.7 while still transparent and is fully opaque at 1.2. The
  // level is loaded at 1.3, so the change of scene happens behind it.
  cargaGameplay->Track("Casa/Telon", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.7f, 1}}))
      .Track("Casa/Telon", AnimatedProperty::Alpha, AnimationCurve::Linear(0.7f, 0, 1.2f, 1))
      .Event(0, "esconderBotonesBrujas")
      .Event(Evento(0.05f, "AnimacionDino", "Salir"))
      .Event(Evento(0.1f, "_disparaSonido", "Boton"))
      .Event(Evento(1.3f, "CargarEscena", "Gameplay"));
  auto cargaEdicion = fija(kCasa, 3.2f);
  // The order bubble goes at 0.4, just as the spell appears, grows past its size to 1.7 and
  // settles at 1.5. The good witch is sent off at 0.3 and her flight lasts 2.8 seconds, so it is
  // over at 3.1, before the load at 3.2.
  cargaEdicion->Track("Casa/Hechizo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.4f, 1}}))
      .Track("Casa/Hechizo", AnimatedProperty::ScaleX, AnimationCurve({{0.4f, 0.3f}, {1.0f, 1.7f}, {1.3f, 1.5f}}))
      .Track("Casa/Hechizo", AnimatedProperty::ScaleY, AnimationCurve({{0.4f, 0.3f}, {1.0f, 1.7f}, {1.3f, 1.5f}}))
      .Track("Casa/Hechizo", AnimatedProperty::RotationZ, AnimationCurve::Linear(0.4f, -20, 3.2f, 20))
      .Track("Casa/TextoHechizo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.8f, 1}}))
      .Track("Casa/Pedido", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.4f, 0}}))
      .Event(0, "esconderBotonesBrujas")
      .Event(Evento(0.3f, "animarBrujaBuena", "Volar"))
      .Event(Evento(0.5f, "_disparaSonido", "Fanfarria"))
      .Event(Evento(3.2f, "CargarEscena", "Edicion"));
  auto cargaCreditos = fija(kTitulo, 0.8f);
  cargaCreditos->Event(Evento(0.8f, "CargarEscena", "creditos"));

  // No transition leads back here, so this state serves the opening of the scene alone. The value
  // "Estado" has by then picks the first place, which lets the menu open on the title, in the
  // forest or in the house.
  c->AddState("Inicio", nullptr);
  c->AddState("EnTitulo", enTitulo).AddState("Titulo", nullptr);
  c->AddState("EnBosque", fija(kBosque, 0.05f)).AddState("Bosque", nullptr);
  c->AddState("EnCasa", fija(kCasa, 0.05f)).AddState("Casa", nullptr);
  c->AddState("TituloABosque", tituloABosque).AddState("BosqueATitulo", bosqueATitulo);
  auto tituloACasa = AnimationClip::Make(1.2f, false);
  tituloACasa->Track(cam, AnimatedProperty::PositionY, Camara(kTitulo, kCasa, 1.2f)).Event(0, "_reestablecerPersonajes");
  c->AddState("BosqueACasa", bosqueACasa).AddState("CasaABosque", casaABosque).AddState("CasaATitulo", casaATitulo);
  c->AddState("TituloACasa", tituloACasa);
  c->AddState("EntregaFormas", entrega).AddState("EsperaEntrega", nullptr);
  c->AddState("CargaGameplay", cargaGameplay).AddState("CargaEdicion", cargaEdicion).AddState("CargaCreditos", cargaCreditos);

  // Which place each state of the menu is seen from. The ways out are seen from their place:
  // the credits from the title, a level and the witch building from the house.
  const std::vector<int> titulo = {0, 1, 2, 3, 14, 13};
  // A menu state belongs in one of these three lists if the camera is to follow it. A value found
  // in none of them, such as 11, matches no move from a resting place and the camera stays where
  // it is.
  const std::vector<int> bosque = {4, 9, 10, 18};
  const std::vector<int> casa = {5, 15, 16, 6, 7, 8};
  // A condition compares with a single value, so "any of these" is written as one transition per
  // value: with the title list this adds six between the same two states.
  auto hacia = [&](const std::string& desde, const std::vector<int>& valores, const std::string& a) {
    for (int v : valores) c->AddTransition(desde, a).WhenEquals("Estado", v);
  };
  // This goes in ahead of the house list, which also holds 7, so that an opening with shapes to
  // hand over plays the delivery instead of just showing the house. No other transition leads to
  // EntregaFormas.
  c->AddTransition("Inicio", "EntregaFormas").WhenEquals("Estado", 7);
  hacia("Inicio", titulo, "EnTitulo");
  hacia("Inicio", bosque, "EnBosque");
  hacia("Inicio", casa, "EnCasa");
  c->AddTransition("EnTitulo", "Titulo").ExitTime(1);
  c->AddTransition("EnBosque", "Bosque").ExitTime(1);
  c->AddTransition("EnCasa", "Casa").ExitTime(1);
  // From each place to any other, whatever state the menu has reached meanwhile; a move under
  // way finishes, and the place it reaches looks again.
  c->AddTransition("Titulo", "CargaCreditos").WhenEquals("Estado", 13);
  // Moves are decided from the resting places. If 13 is set while the camera is in the forest, the
  // path is Bosque, BosqueATitulo, Titulo and then CargaCreditos, so the credits are still left
  // from the title.
  hacia("Titulo", bosque, "TituloABosque");
  hacia("Titulo", casa, "TituloACasa");
  hacia("Bosque", titulo, "BosqueATitulo");
  hacia("Bosque", casa, "BosqueACasa");
  // The exits for 6 and 8 start from the house at rest. A 6 that arrives in the forest first takes
  // BosqueACasa, since 6 is in the house list, and the level is loaded after that trip has ended.
  c->AddTransition("Casa", "CargaGameplay").WhenEquals("Estado", 6);
  c->AddTransition("Casa", "CargaEdicion").WhenEquals("Estado", 8);
  hacia("Casa", bosque, "CasaABosque");
  hacia("Casa", titulo, "CasaATitulo");
  // An exit time of 1 waits for the end of the clip. The events set on the last moment of a trip
  // depend on this, as does the curve reaching its final height.
  c->AddTransition("TituloABosque", "Bosque").ExitTime(1);
  c->AddTransition("TituloACasa", "Casa").ExitTime(1);
  c->AddTransition("BosqueATitulo", "Titulo").ExitTime(1);
  c->AddTransition("BosqueACasa", "Casa").ExitTime(1);
  c->AddTransition("CasaABosque", "Bosque").ExitTime(1);
  c->AddTransition("CasaATitulo", "Titulo").ExitTime(1);
  c->AddTransition("EntregaFormas", "EsperaEntrega").ExitTime(1);
  // The machine waits here for as long as "Estado" stays at 7. The test for 8 has to come before
  // the next one, because 8 is also different from 7 and would otherwise lead to the house without
  // the spell.
  c->AddTransition("EsperaEntrega", "CargaEdicion").WhenEquals("Estado", 8);
  c->AddTransition("EsperaEntrega", "Casa").WhenNotEqual("Estado", 7);
  // A way out whose scene is not there leaves the menu in the forest or on the title.
  hacia("CargaEdicion", bosque, "CasaABosque");
  // Value 6 is not in the forest list, so the exit plays undisturbed while the level is being
  // asked for, and it is left when the menu itself falls back to a forest state. The trip used
  // also clears the curtain.
  hacia("CargaGameplay", bosque, "CasaABosque");
  // The title list is written out here without 13. With 13 in it, the credits state would return
  // to Titulo while the credits are still wanted, and Titulo would send it here again. No trip is
  // needed, as the camera is already at the title.
  hacia("CargaCreditos", {0, 1, 2, 3, 14}, "Titulo");
  hacia("CargaCreditos", bosque, "TituloABosque");
  return c;
}

/// A panel that opens and shuts: on a trigger that toggles, or on a bool.
Controlador ControladorPanel(const std::string& nombre, const std::string& parametro, bool trigger) {
  // The same three states serve both kinds of panel: hidden, open and closing. The tracks look for
  // a child called "Contenido" under the object that carries the animator, so a panel using this
  // must give its content that name.
  auto c = std::make_shared<AnimatorController>(nombre);
  if (trigger)
    c->AddTrigger(parametro);
  else
    c->AddBool(parametro);
  auto cerrada = AnimationClip::Make(0.2f, false);
  // Shrinks the content to 0.3 and switches it off at the very end, so it stays visible while it
  // closes. Opening starts from the same 0.3, so the two clips join.
  cerrada->Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.2f, 0.3f))
      .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 0.2f, 0.3f))
      .Track("Contenido", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.2f, 0}}));
  // A very short clip whose whole purpose is to keep the content switched off while the panel is
  // hidden.
  auto oculta = AnimationClip::Make(0.01f, false);
  oculta->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
  auto abierta = AnimationClip::Make(0.35f, false);
  // The content is switched on from the first moment and swells to 1.08 before it settles at 1,
  // which gives the pop.
  abierta->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.35f, 1))
      .Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}))
      .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}));
  c->AddState("Oculta", oculta).AddState("Abierta", abierta).AddState("Cerrando", cerrada);
  // With a trigger, one signal means "the other way round": a firing opens a hidden panel, closes
  // an open one and reopens one that is closing. The sender need not know which it was.
  if (trigger) {
    c->AddTransition("Oculta", "Abierta").WhenTrigger(parametro);
    c->AddTransition("Abierta", "Cerrando").WhenTrigger(parametro);
    c->AddTransition("Cerrando", "Abierta").WhenTrigger(parametro);
  } else {
    // With a bool, the panel follows the value, so setting the same value twice changes nothing.
    // If it turns true again during the 0.2 seconds of closing, the panel opens from there without
    // passing through hidden.
    c->AddTransition("Oculta", "Abierta").WhenTrue(parametro);
    c->AddTransition("Abierta", "Cerrando").WhenFalse(parametro);
    c->AddTransition("Cerrando", "Abierta").WhenTrue(parametro);
  }
  c->AddTransition("Cerrando", "Oculta").ExitTime(1);
  return c;
}

// The locked-character message: which text and which portrait, by "TipoMensaje" and "Personaje".
Controlador ControladorMensaje() {
  auto c = std::make_shared<AnimatorController>("MensajeBloqueo");
  // The caller sets both numbers before firing "Mostrar": the transitions test them together with
  // the trigger, and an old number would bring up the wrong message.
  c->AddInteger("TipoMensaje", 1).AddInteger("Personaje", 1).AddTrigger("Mostrar").AddTrigger("Ocultar");
  auto oculta = AnimationClip::Make(0.01f, false);
  oculta->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
  c->AddState("Oculta", oculta);
  // Makes eight states, one for each pair of message type and character, named like "Mostrar1-2".
  for (int tipo = 1; tipo <= 2; ++tipo)
    for (int p = 0; p < 4; ++p) {
      auto clip = AnimationClip::Make(0.35f, false);
      clip->Track("Contenido", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.35f, 1))
          .Track("Contenido", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}))
          .Track("Contenido", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}));
      for (int q = 0; q < 4; ++q)
        clip->Track("Contenido/Retrato" + std::to_string(q), AnimatedProperty::Active, AnimationCurve::Constant(0, 0.35f, q == p ? 1.f : 0.f));
      // Type 1 shows the character's own text and type 2 always shows text 0. For character 2,
      // "Mostrar1-2" shows portrait 2 with text 2, while "Mostrar2-2" shows portrait 2 with text
      // 0, which says the character can now be played.
      for (int k = 0; k < 4; ++k)
        clip->Track("Contenido/Texto" + std::to_string(k), AnimatedProperty::Active,
                    AnimationCurve::Constant(0, 0.35f, (tipo == 1 ? k == p : k == 0) ? 1.f : 0.f));
      const std::string nombre = "Mostrar" + std::to_string(tipo) + "-" + std::to_string(p);
      c->AddState(nombre, clip);
      // Reachable from any state, itself included, so asking again for the message already on
      // screen plays its pop from the start.
      c->AddAnyStateTransition(nombre).WhenTrigger("Mostrar").WhenEquals("TipoMensaje", tipo).WhenEquals("Personaje", p).CanTransitionToSelf(true);
    }
  // Hiding cuts straight to the hidden state from wherever the machine is; this message has no
  // closing clip.
  c->AddAnyStateTransition("Oculta").WhenTrigger("Ocultar");
  return c;
}

// A witch figure: one picture per state, the one of "Estado" shown, breathing gently.
Controlador ControladorBruja(int bruja, int ultimo) {
  auto c = std::make_shared<AnimatorController>("Bruja" + std::to_string(bruja));
  c->AddInteger("Estado", 1).AddTrigger("EstablecerEstado").AddTrigger("IniciarTransformacion").AddTrigger("Paso");
  for (int s = 1; s <= ultimo; ++s) {
    auto clip = AnimationClip::Make(2.4f, true);
    // Each clip sets the active flag of every picture, on for its own and off for the others. A
    // witch can then jump from any state to any other without a picture of the old one staying
    // behind.
    for (int k = 1; k <= ultimo; ++k)
      clip->Track("Estado" + std::to_string(k), AnimatedProperty::Active, AnimationCurve::Constant(0, 2.4f, k == s ? 1.f : 0.f));
    const std::string cuerpo = "Estado" + std::to_string(s);
    clip->Track(cuerpo, AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {1.2f, 1.03f}, {2.4f, 1}}))
        .Track(cuerpo, AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {1.2f, 0.05f}, {2.4f, 0}}));
    // The dust is thrown in the last state only, halfway through the clip. As the clip loops, it
    // comes again every 2.4 seconds.
    if (s == ultimo) clip->Event(1.2f, "LanzaPolvo");
    const std::string nombre = "Estado" + std::to_string(s);
    c->AddState(nombre, clip);
    // Changing "Estado" alone moves nothing: the trigger is needed too, and the number must be set
    // before it. Entering the same state again is allowed and restarts its clip.
    c->AddAnyStateTransition(nombre).WhenTrigger("EstablecerEstado").WhenEquals("Estado", s).CanTransitionToSelf(true);
  }
  return c;
}

// The hero of the title: skids in from the left, then bounces on the spot; "Saltar" jumps.
Controlador ControladorDinoTitulo() {
  auto c = std::make_shared<AnimatorController>("DinoTitulo");
  c->AddTrigger("Saltar");
  auto derrape = AnimationClip::Make(1.3f, false);
  // The picture starts 9 units to the left, slides 0.3 too far and settles at 0, tilting as it
  // brakes. The dust is on from 0.6 to 1.3, around the braking.
  derrape->Track("Dibujo", AnimatedProperty::PositionX, AnimationCurve({{0, -9}, {0.8f, 0.3f}, {1.1f, 0}}))
      .Track("Dibujo", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.6f, 0}, {0.8f, 14}, {1.1f, -4}, {1.3f, 0}}))
      .Track("Polvo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.6f, 1}, {1.3f, 0}}));
  auto quieto = AnimationClip::Make(1.6f, true);
  // The sideways position is held at 0 here so that the bounce stays on the spot where the skid
  // ended.
  quieto->Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.8f, 0.12f}, {1.6f, 0}}))
      .Track("Dibujo", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1.6f, 0));
  auto salto = AnimationClip::Make(0.6f, false);
  salto->Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 1.2f}, {0.6f, 0}}));
  c->AddState("Derrapando_principal", derrape).AddState("Quieto", quieto).AddState("Salto", salto);
  c->AddTransition("Derrapando_principal", "Quieto").ExitTime(1);
  // The jump may start from any state and returns to Quieto, so the skid is played once and not
  // again after a jump.
  c->AddAnyStateTransition("Salto").WhenTrigger("Saltar");
  c->AddTransition("Salto", "Quieto").ExitTime(1);
  return c;
}

// The hero in the house: "Salir" walks it out to the right; "Entrar" brings in the character of
// "Personaje" from the left.
Controlador ControladorDinoCasa() {
  auto c = std::make_shared<AnimatorController>("DinoCasa");
  c->AddInteger("Personaje").AddTrigger("Salir").AddTrigger("Entrar").AddTrigger("Celebrar");
  auto mostrar = [](AnimationClip& clip, int p, float dur) {
    // Like the witches, each clip that uses this sets all four pictures, so exactly one character
    // shows whichever clip ran before.
    for (int q = 0; q < 4; ++q)
      clip.Track("Personaje" + std::to_string(q), AnimatedProperty::Active, AnimationCurve::Constant(0, dur, q == p ? 1.f : 0.f));
  };
  for (int p = 0; p < 4; ++p) {
    auto quieto = AnimationClip::Make(1.6f, true);
    mostrar(*quieto, p, 1.6f);
    // The empty path stands for the animated object itself, so the walk moves all the pictures
    // together, while the breathing is applied to the picture of the character shown.
    quieto->Track("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1.6f, 0))
        .Track("Personaje" + std::to_string(p), AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {0.8f, 1.04f}, {1.6f, 1}}));
    auto entrar = AnimationClip::Make(1.1f, false);
    mostrar(*entrar, p, 1.1f);
    entrar->Track("", AnimatedProperty::PositionX, AnimationCurve({{0, -9}, {1.0f, 0.2f}, {1.1f, 0}}))
        .Track("", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.2f, 6}, {0.4f, -6}, {0.6f, 6}, {0.8f, -6}, {1.1f, 0}}));
    c->AddState("Quieto" + std::to_string(p), quieto).AddState("Entrar" + std::to_string(p), entrar);
  }
  // Leaving and cheering do not touch which picture is on: the character that was there is the one
  // that walks out or jumps. One clip of each is therefore enough for the four characters.
  auto salir = AnimationClip::Make(1.2f, false);
  salir->Track("", AnimatedProperty::PositionX, AnimationCurve({{0, 0}, {0.2f, -0.3f}, {1.2f, 9}}))
      .Track("", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.3f, 6}, {0.5f, -6}, {0.7f, 6}, {0.9f, -6}, {1.2f, 0}}));
  auto fuera = AnimationClip::Make(0.01f, false);
  // Keeps the hero at 9, where the exit walk ended, until "Entrar" is fired.
  fuera->Track("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 0.01f, 9));
  auto celebrar = AnimationClip::Make(0.8f, false);
  celebrar->Track("", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 0.7f}, {0.6f, 0}, {0.7f, 0.15f}, {0.8f, 0}}));
  c->AddState("Salir", salir).AddState("Fuera", fuera).AddState("Celebrar", celebrar);
  c->SetDefaultState("Quieto0");
  // Standing still, a new "Personaje" swaps the picture at once, with no walk. After "Salir" the
  // swap waits in Fuera: with "Personaje" at 2, firing "Entrar" plays Entrar2, which ends in
  // Quieto2.
  for (int p = 0; p < 4; ++p) {
    for (int q = 0; q < 4; ++q)
      if (q != p) c->AddTransition("Quieto" + std::to_string(q), "Quieto" + std::to_string(p)).WhenEquals("Personaje", p);
    c->AddTransition("Fuera", "Entrar" + std::to_string(p)).WhenTrigger("Entrar").WhenEquals("Personaje", p);
    c->AddTransition("Entrar" + std::to_string(p), "Quieto" + std::to_string(p)).ExitTime(1);
  }
  c->AddAnyStateTransition("Salir").WhenTrigger("Salir");
  c->AddTransition("Salir", "Fuera").ExitTime(1);
  for (int p = 0; p < 4; ++p) c->AddTransition("Quieto" + std::to_string(p), "Celebrar").WhenTrigger("Celebrar");
  // The cheer does not remember who started it, so the way back is chosen by "Personaje" when the
  // clip ends. A value outside 0 to 3 would match none of these and leave the hero in the cheer.
  for (int p = 0; p < 4; ++p) c->AddTransition("Celebrar", "Quieto" + std::to_string(p)).ExitTime(1).WhenEquals("Personaje", p);
  return c;
}

// A delivered shape jumps from the hero's arms into the cauldron.
Controlador ControladorForma(Vector3 desde, Vector3 hasta) {
  auto c = std::make_shared<AnimatorController>("FormaEntregada");
  auto salto = AnimationClip::Make(0.9f, false);
  // The top of the jump is 2.2 above the higher of its two ends. From -0.6 to -0.2 that gives 2.0,
  // so the arc rises above both wherever they are placed.
  const float alto = std::max(desde.y, hasta.y) + 2.2f;
  // The shape is switched off on reaching the cauldron at 0.85, and the end is reported at 0.9.
  // Sideways speed is even while the height peaks at 0.42, about halfway, which draws the arc.
  salto->Track("Dibujo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.85f, 0}}))
      .Track("Dibujo", AnimatedProperty::PositionX, AnimationCurve::Linear(0, desde.x, 0.85f, hasta.x))
      .Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, desde.y}, {0.42f, alto}, {0.85f, hasta.y}}))
      .Track("Dibujo", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 0.85f, 300))
      .Track("Dibujo", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.5f}, {0.42f, 0.8f}, {0.85f, 0.3f}}))
      .Track("Dibujo", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.5f}, {0.42f, 0.8f}, {0.85f, 0.3f}}))
      .Event(0.9f, "finAnimacion");
  auto reposo = AnimationClip::Make(0.01f, false);
  reposo->Track("Dibujo", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
  c->AddState("Reposo", reposo).AddState("EntregaForma", salto);
  // The controller has no parameter and no transition into EntregaForma, so the jump has to be
  // started by the state's name. It then falls back to rest by itself.
  c->AddTransition("EntregaForma", "Reposo").ExitTime(1);
  return c;
}

// The good witch crosses the house with her wand when a witch changes.
Controlador ControladorBrujaBuena() {
  auto c = std::make_shared<AnimatorController>("BrujaBuenaMenu");
  c->AddTrigger("Volar");
  auto volar = AnimationClip::Make(2.8f, false);
  // She comes in fast, drifts just half a unit between 0.9 and 1.9, and then flies out to the
  // other side. The picture is switched off at the end of the flight, and Fuera keeps it off.
  volar->Track("Dibujo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {2.8f, 0}}))
      .Track("Dibujo", AnimatedProperty::PositionX, AnimationCurve({{0, -12}, {0.9f, -4}, {1.9f, -3.5f}, {2.8f, 12}}))
      .Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 2.5f}, {0.9f, 1.2f}, {1.9f, 1.4f}, {2.8f, 3.5f}}));
  auto fuera = AnimationClip::Make(0.01f, false);
  fuera->Track("Dibujo", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
  c->AddState("Fuera", fuera).AddState("Volar", volar);
  c->AddAnyStateTransition("Volar").WhenTrigger("Volar");
  c->AddTransition("Volar", "Fuera").ExitTime(1);
  return c;
}

// ---------------------------------------------------------------- places

void Titulo(Object& menu, MenuManagerDef& mm) {
  Object& titulo = Hijo(menu, "Titulo", {0, kTitulo, 0});
  Fondo(titulo, "FondoTitulo", "menu/fondo-titulo");

  Object& logo = Hijo(titulo, "Pebblo_texto", {0, 2.7f, 0});
  logo.transform().SetLocalScale({1.15f, 1.15f, 1});
  Dibujo(logo, "logo/kelvora-normal", "HUD", 5);
  logo.AddComponent<LogoPebblo>();

  Object& dino = Hijo(titulo, "DinoPrincipal", {-4.3f, -1.9f, 0});
  mm.mainMenuDinoAnimator = &dino.AddComponent<Animator>(ControladorDinoTitulo());
  Object& dibujo = Hijo(dino, "Dibujo");
  dibujo.transform().SetLocalScale({2.1f, 2.1f, 1});
  Dibujo(dibujo, "gameplay/heroe-0-aterrizar", "Game", 10);
  Object& polvo = Hijo(dino, "Polvo", {0.4f, -1.1f, 0});
  Emisor(polvo, "gameplay/polvo", particulas::PolvoTitulo(), "Game");
  // Off from the start, since the skid clip is what switches the dust on.
  polvo.SetActive(false);

  // The play button is found by a ray from the camera, not by a button component.
  Object& play = Hijo(titulo, "ContenedorBotonPlay", {0.4f, -1.2f, 0});
  Caja(play, {2.6f, 2.6f}, kCapaTitulo);
  // The menu heeds it on the open title screen only (not under the settings or a language panel).
  play.AddComponent<platform::TouchTarget>().Escucha = [objeto = platform::Ref<Object>(&menu)] {
    // MenuManager is added to the object at the end of Build, after this function has run. The
    // check therefore keeps the object and looks the component up each time; with no object or no
    // manager yet, the button does not listen.
    const MenuManager* m = objeto ? objeto->GetComponent<MenuManager>() : nullptr;
    return m && m->estado() == E::Titulo;
  };
  Dibujo(play, "menu/boton-play", "HUD", 10);
  TextoMenu(play, "Texto", "Jugar", {0, -1.7f, 0}, 0.6f, Palette::TextDark, "HUD", 11, 3.4f);
  // One bit per layer: 1 << 6 is 64, so the ray sees the play button's layer and passes by the
  // buttons on layer 5.
  mm._mascaraBotones = 1 << kCapaTitulo;

  Object& modo = BotonMenu(titulo, "BotonModo", "CambiarModo", "menu/boton-modo", {4.4f, -2.2f, 0}, 1.8f);
  TextoMenu(modo, "Texto_dificultad", "Modo\nFácil", {0, 0, -0.1f}, 0.36f, Palette::TextLight, "HUD", 12, 1.35f);

  // At 5.6 from the centre, a 1.4 button reaches 6.3, inside the 6.65 that a 4:3 screen shows to
  // each side.
  BotonMenu(titulo, "BotonConfig", "config", "menu/boton-ajustes", {-kBorde, 3.9f, 0});
  Object& idioma = BotonMenu(titulo, "BotonIdiomas", "idioma", "menu/bandera-es", {kBorde, 3.9f, 0});
  // The picture of this button is kept for the menu, which also receives the flag of each language
  // in Banderas. It starts with the Spanish flag.
  mm.languageButton = idioma.GetComponent<SpriteRenderer>();
  BotonMenu(titulo, "BotonValorar", "valorar", "menu/boton-valorar", {kBorde, -3.9f, 0}, 1.2f);
}

// Builds the settings panel over the title and fills `voces` with its voice buttons, each at the
// index of its voice. PanelIdiomas reads that array afterwards, so the order of the two calls in
// Build matters.
void Ajustes(Object& menu, MenuManagerDef& mm, std::array<BotonIdioma*, kIdiomasVoz>& voces) {
  Object& ajustes = Hijo(menu, "PantallaConfiguracion", {0, kTitulo, -1});
  mm.settingsScreenAnimator = &ajustes.AddComponent<Animator>(ControladorPanel("Ajustes", "Cambiar", true));
  Object& p = Panel(ajustes, "Contenido", {}, "menu/panel", 10, 7.6f);
  // Low enough that the taller scripts (Chinese, Japanese, Korean) keep under the rim.
  TextoMenu(p, "Titulo", "Ajustes", {0, 2.88f, -0.1f}, 0.8f, Palette::TextDark, "UI", 5, 7);
  // Sends the same "config" as the gear that opens the panel, which suits the "Cambiar" trigger:
  // it toggles.
  BotonMenu(p, "BotonCerrar", "config", "menu/boton-cerrar", {4.3f, 3.0f, -0.2f}, 1.2f, "UI", 6);

  const float fila1 = 1.4f, fila2 = -0.6f, fila3 = -2.5f;
  Object& audio = BotonMenu(p, "AudioIcono", "musica", "menu/boton-sonido", {-3.3f, fila1, -0.2f}, 1.4f, "UI", 6);
  (void)audio;
  TextoMenu(p, "TextoSonido", "Sonido", {-3.3f, fila1 - 1.0f, -0.1f}, 0.4f, Palette::TextDark, "UI", 5, 2.35f);
  BotonMenu(p, "VozIcono", "voz", "menu/boton-voz", {-1.3f, fila1, -0.2f}, 1.4f, "UI", 6);
  TextoMenu(p, "TextoVoz", "Voz", {-1.3f, fila1 - 1.0f, -0.1f}, 0.4f, Palette::TextDark, "UI", 5, 2.35f);
  TextoMenu(p, "TextoIdiomaVoz", "Idioma de la voz", {2.3f, fila1 + 0.95f, -0.1f}, 0.36f, Palette::TextDark, "UI", 5, 3.6f);
  for (int i = 0; i < kIdiomasVoz; ++i) {
    const std::string voz(kCodigosVoz[static_cast<std::size_t>(i)]);
    // The flags stand 1.5 apart. At a scale of 0.7 the touch box of 1.6 measures 1.12, so
    // neighbours do not overlap.
    Object& b = Hijo(p, "Voz_" + voz, {0.8f + 1.5f * static_cast<float>(i), fila1, -0.2f});
    b.transform().SetLocalScale({0.7f, 0.7f, 1});
    Caja(b, {1.6f, 1.6f}, 5);
    Dibujo(b, "menu/bandera-" + voz, "UI", 6);
    auto& bi = b.AddComponent<BotonIdioma>();
    bi.Idioma = voz;
    // Marks the button as choosing the voice; the flags of the language panel leave this unset.
    bi.Voz = true;
    voces[static_cast<std::size_t>(i)] = &bi;
  }
  // Four across, 2.3 apart: each word has up to 2.26 units and the outer ones stay within the rim.
  const float x1 = -3.45f, x2 = -1.15f, x3 = 1.15f, x4 = 3.45f;
  BotonMenu(p, "BotonCreditos", "creditos", "menu/boton-creditos", {x1, fila2, -0.2f}, 1.4f, "UI", 6);
  Rotulo(p, "TextoCreditos", "Créditos", x1, fila2, 0.4f);

  // This button and the next ones are put together by hand because a component of their own
  // handles the tap, where BotonMenu would add one that sends a string to the menu.
  Object& privacidad = Hijo(p, "BotonPrivacidad", {x2, fila2, -0.2f});
  Caja(privacidad, {1.4f, 1.4f}, 5);
  Dibujo(privacidad, "menu/boton-privacidad", "UI", 6);
  privacidad.AddComponent<BotonPoliticaPrivacidad>();
  Rotulo(p, "TextoPrivacidad", "Privacidad", x2, fila2, 0.4f);

  Object& usuario = Hijo(p, "BotonUsuario", {x3, fila2, -0.2f});
  Caja(usuario, {1.4f, 1.4f}, 5);
  Dibujo(usuario, "menu/boton-usuario", "UI", 6);
  usuario.AddComponent<BotonUsuario>();
  Rotulo(p, "TextoCuenta", "Cuenta", x3, fila2, 0.4f);

  Object& mas = Hijo(p, "BotonMasJuegos", {x4, fila2, -0.2f});
  Caja(mas, {1.4f, 1.4f}, 5);
  Dibujo(mas, "menu/boton-mas-juegos", "UI", 6);
  mas.AddComponent<BotonEnlace>();
  Rotulo(p, "TextoMasJuegos", "Más juegos", x4, fila2, 0.4f);

  // Colour patterns, for a child who tells colours apart with difficulty.
  Object& patrones = Hijo(p, "BotonPatrones", {-3.6f, fila3, -0.2f});
  Caja(patrones, {1.4f, 1.4f}, 5);
  Dibujo(patrones, "menu/boton-patrones", "UI", 6);
  patrones.AddComponent<BotonPatronesColor>();
  TextoMenu(p, "TextoPatrones", "Patrones de colores", {-1.0f, fila3, -0.1f}, 0.4f, Palette::TextDark, "UI", 5, 3.4f);

  Object& version = Hijo(p, "Version", {x4, fila3 - 0.3f, -0.1f});
  // Made with Texto and not TextoMenu, so no Localizator is attached: the version is filled in by
  // AppVersionUI and is not a phrase to translate.
  auto& vt = Texto(version, "", 0.3f, Palette::TextDark, "UI", 5);
  version.AddComponent<AppVersionUI>().versionText = &vt;
  // Just the content is switched off. The animator sits on the parent, which stays active, so it
  // can still receive the trigger that opens the panel.
  p.SetActive(false);
}

void PanelIdiomas(Object& menu, MenuManagerDef& mm, const std::array<BotonIdioma*, kIdiomasVoz>& voces) {
  Object& panel = Hijo(menu, "PantallaIdiomas", {0, kTitulo, -1});
  mm.languageSelectionAnimator = &panel.AddComponent<Animator>(ControladorPanel("Idiomas", "Mostrando", false));
  Object& p = Panel(panel, "Contenido", {}, "menu/panel", 10.4f, 8.2f);
  TextoMenu(p, "Titulo", "Idioma", {0, 3.18f, -0.1f}, 0.8f, Palette::TextDark, "UI", 5, 7);
  BotonMenu(p, "BotonCerrar", "idioma", "menu/boton-cerrar", {4.5f, 3.3f, -0.2f}, 1.2f, "UI", 6);
  const auto idiomas = kelvora::Idiomas::Todos();
  for (int i = 0; i < static_cast<int>(idiomas.size()); ++i) {
    const std::string codigo(idiomas[static_cast<std::size_t>(i)].codigo);
    // Flags fill rows of four from the top left. The sixth, i = 5, is in column 1 of row 1: x =
    // -3.6 + 2.4 = -1.2 and y = 1.9 - 1.6 = 0.3.
    const float x = -3.6f + 2.4f * static_cast<float>(i % 4);
    const float y = 1.9f - 1.6f * static_cast<float>(i / 4);
    Object& b = Hijo(p, "Bandera_" + codigo, {x, y, -0.2f});
    Caja(b, {1.6f, 1.2f}, 5);
    Dibujo(b, "menu/bandera-" + codigo, "UI", 6);
    auto& bi = b.AddComponent<BotonIdioma>();
    bi.Idioma = codigo;
    // A flag presses the voice of its own language, where a voice speaks it.
    if (const int v = IndiceVoz(codigo); v >= 0) bi.BotonVozEnlazado = voces[static_cast<std::size_t>(v)];
    // The menu gets the same picture path as the button here, paired with the language code, in
    // the order of the language list.
    mm.Banderas.push_back({codigo, "menu/bandera-" + codigo});
  }
  p.SetActive(false);
}

// Builds the six clearings side by side under one pivot, so moving the pivot sideways brings
// another witch into view. What belongs to the screen and must not slide, such as the back button
// and the star frame, hangs from the forest itself.
void Bosque(Scene& scene, Object& menu, MenuManagerDef& mm) {
  Object& bosque = Hijo(menu, "Bosque", {0, kBosque, 0});
  Fondo(bosque, "FondoBosque", "menu/fondo-bosque");
  Object& pivote = Hijo(bosque, "PivoteBosque");
  mm.selectionScreenPivot = &pivote;

  for (int n = 1; n <= kNumBrujas; ++n) {
    // Witches are numbered from 1 and the table from 0: witch 3 reads entry 2, which gives her 6
    // states.
    const int ultimo = kUltimoEstado[static_cast<std::size_t>(n - 1)];
    const std::string w = std::to_string(n);
    Object& claro = Hijo(pivote, "Bruja" + w, {MenuSceneBuilder::kSeparacionBrujas * static_cast<float>(n - 1), 0, 0});
    Object& hogar = Hijo(claro, "Casa", {0, 1.3f, 1});
    hogar.transform().SetLocalScale({1.15f, 1.15f, 1});
    Dibujo(hogar, "menu/casa-" + w, "Middle", 0);

    PresentacionBruja p;
    Object& figura = Hijo(claro, "Figura", {0, -0.6f, 0});
    for (int s = 1; s <= ultimo; ++s) {
      Object& e = Hijo(figura, "Estado" + std::to_string(s));
      Dibujo(e, "menu/bruja-" + w + "-" + std::to_string(s), "Game", 10);
      // The first picture is shown until the animator takes over. The names "Estado1", "Estado2"
      // and so on are the ones ControladorBruja builds its tracks from.
      e.SetActive(s == 1);
    }
    auto& anim = figura.AddComponent<Animator>(ControladorBruja(n, ultimo));
    figura.AddComponent<EstadosBruja>();
    Object& polvo = Hijo(figura, "Polvo", {0, 1.2f, 0});
    auto& chispas = Chispas(polvo, "FX", Palette::Accent, 10, 0.3f);
    auto& bfx = figura.AddComponent<BrujaFX>();
    bfx.FXPolvo = &chispas;
    bfx.OrderInLayer = 30;
    p.Bruja = &figura;
    p.Animacion = &anim;
    p.FotoBruja = "menu/retrato-bruja-" + w;
    // The opposite of the clearing's own position, so the pivot at this value puts the witch at
    // the centre. Witch 3 stands two separations to the right and needs the pivot two separations
    // to the left.
    p.PosicionPivote = -MenuSceneBuilder::kSeparacionBrujas * static_cast<float>(n - 1);
    p.UltimoEstado = ultimo;

    Object& carcel = Hijo(claro, "Carcel", {0, -0.5f, -0.1f});
    Dibujo(carcel, "menu/jaula", "Game", 20);
    p.Carcel = &carcel;
    Object& candado = Hijo(claro, "Candado", {0, -1.4f, -0.2f});
    Dibujo(candado, "menu/candado", "Game", 25);
    p.Candado = &candado;

    // The three buttons differ in picture, place and two flags; the witch number tells the menu
    // whose button was pressed. They stand 1.6 apart with boxes of 1.4, which leaves 0.2 between
    // them.
    auto botonBruja = [&](const std::string& nombre, const std::string& picture, float x, bool reinicio, bool minijuego) -> Object& {
      Object& b = Hijo(claro, nombre, {x, -3.1f, -0.3f});
      Caja(b, {1.4f, 1.4f}, 5);
      Dibujo(b, picture, "HUD", 10);
      auto& bs = b.AddComponent<BotonSeleccion>();
      bs.NumeroBruja = n;
      bs.BotonReinicio = reinicio;
      bs.BotonMinijuego = minijuego;
      return b;
    };
    p.BotonPlay = &botonBruja("BotonPlay", "gameplay/botones/continuar", 0, false, false);
    p.BotonRepetir = &botonBruja("BotonRepetir", "gameplay/botones/repetir", -1.6f, true, false);
    p.BotonPlayMinijuego = &botonBruja("BotonPlayMinijuego", "menu/boton-minijuego", 1.6f, false, true);
    // The minigame marker carries the minigame's button: both show once she is free.
    Object& marca = Hijo(claro, "Minijuego", {1.5f, 1.6f, -0.2f});
    Dibujo(marca, "menu/marca-minijuego", "Game", 22);
    p.Minijuego = &marca;
    // The button is made under the clearing like its two neighbours and then hung from the marker,
    // so switching the marker off takes the button with it.
    p.BotonPlayMinijuego->transform().SetParent(&marca.transform(), true);
    // One spell picture for each state of this witch, in order, so state s is found at index s -
    // 1.
    for (int s = 1; s <= ultimo; ++s) p.Hechizos.push_back("menu/hechizo-" + std::to_string(s));
    // The entry is moved into the list, so nothing may be written to it after this. Entries go in
    // by witch number, with witch 1 at index 0.
    mm.PresentacionBrujas.push_back(std::move(p));
  }

  BotonMenu(bosque, "BotonAtrasBosque", "atras-seleccion", "gameplay/botones/atras", {-kBorde, 3.9f, -0.5f});
  BotonMenu(bosque, "BotonZonaDidactica", "zonadidactica", "menu/boton-zona", {-kBorde, 2.3f, -0.5f});
  Object& estrellas = Hijo(bosque, "MarcoEstrellasBosque", {kBorde - 0.6f, 3.9f, -0.5f});
  Dibujo(estrellas, "gameplay/hud/marco-estrellas", "HUD", 1);
  Texto(Hijo(estrellas, "NumeroEstrellas", {0.45f, 0, 0}), "0", 0.7f, Palette::TextDark, "HUD", 2);
  mm._contadorEstrellasBosque = &estrellas.AddComponent<ContadorEstrellas>();

  // The ad banner's space at the bottom of the forest: nothing touchable lies there.
  Object& banner = Hijo(bosque, "EspacioBanner", {0, -4.5f, -0.4f});
  Dibujo(banner, "menu/espacio-banner", "HUD", 0);
  banner.AddComponent<AnclaInferior>().Alto = 1;

  Object& fx = Hijo(bosque, "FXMinijuego");
  mm.FXMinijuego = &Chispas(fx, "Chispas", Palette::Accent, 40, 0.45f);
  // The parent is switched off, while the menu's pointer leads to the emitter on the child under
  // it.
  fx.SetActive(false);
  (void)scene;
}

// Adds the panels that open over the forest. They hang from the menu object and not from the
// pivot, so they do not slide with the witches, and a depth of -2 puts them in front.
void PanelesBosque(Object& menu, MenuManagerDef& mm) {
  // Reset confirmation: the menu moves it in front of the camera when it opens.
  Object& reinicio = Hijo(menu, "ConfirmacionReinicio", {0, kBosque, -2});
  mm.ConfirmacionReinicioBruja = &reinicio.AddComponent<Animator>(ControladorPanel("Reinicio", "Visible", false));
  Object& r = Panel(reinicio, "Contenido", {}, "menu/panel", 8.4f, 5.6f);
  Dibujo(Hijo(r, "Icono", {0, 1.6f, -0.1f}), "gameplay/botones/repetir", "UI", 5);
  TextoMenu(r, "Pregunta", "¿Empezar otra vez con esta bruja?", {0, 0.1f, -0.1f}, 0.5f, Palette::TextDark, "UI", 5, 7.6f, 1.3f);
  BotonMenu(r, "BotonSi", "confirma-reinicio", "gameplay/botones/ok", {-1.6f, -1.6f, -0.2f}, 1.4f, "UI", 6);
  BotonMenu(r, "BotonNo", "cancela-reinicio", "menu/boton-cerrar", {1.6f, -1.6f, -0.2f}, 1.4f, "UI", 6);
  // The content alone is off here, because the animator on the parent has to stay awake to show
  // it.
  r.SetActive(false);

  // The rate offer.
  Object& valorar = Hijo(menu, "PantallaValorar", {0, kBosque, -2});
  Object& v = Panel(valorar, "Contenido", {}, "menu/panel", 9.6f, 6.4f);
  Dibujo(Hijo(v, "Corazon", {0, 2.0f, -0.1f}), "menu/boton-valorar", "UI", 5);
  TextoMenu(v, "Pregunta", "¿Te gusta Kelvora?", {0, 0.8f, -0.1f}, 0.6f, Palette::TextDark, "UI", 5, 8.6f);
  TextoMenu(v, "Ayuda", "Tu valoración nos ayuda a crear más juegos.", {0, 0.0f, -0.1f}, 0.36f, Palette::TextDark, "UI", 5, 8.6f);
  Object& ok = BotonMenu(v, "BotonValorarOk", "valorar-ok", "menu/boton-valorar", {-2.6f, -1.6f, -0.2f}, 1.4f, "UI", 6);
  TextoMenu(ok, "Texto", "Valorar", {0, -1.0f, 0}, 0.36f, Palette::TextDark, "UI", 7, 2.4f);
  Object& no = BotonMenu(v, "BotonValorarNo", "valorar-no", "menu/boton-ahora-no", {0, -1.6f, -0.2f}, 1.4f, "UI", 6);
  TextoMenu(no, "Texto", "Ahora no", {0, -1.0f, 0}, 0.36f, Palette::TextDark, "UI", 7, 2.4f);
  Object& nunca = BotonMenu(v, "BotonValorarNunca", "valorar-nunca", "menu/boton-cerrar", {2.6f, -1.6f, -0.2f}, 1.4f, "UI", 6);
  TextoMenu(nunca, "Texto", "Nunca", {0, -1.0f, 0}, 0.36f, Palette::TextDark, "UI", 7, 2.4f);
  mm.PantallaValorar = &valorar;
  // The rate offer has no animator, so the whole object is switched off and the menu keeps a
  // pointer to that object.
  valorar.SetActive(false);

  // The character screen before a minigame.
  mm.SeleccionAvatar = &SeleccionJugadorTemplate::Create(menu, kBosque);
}

// Builds the house: the order, the cauldron, the hero, the character buttons, the delivery and the
// objects shown on the way out. The menu's clips reach several of these by paths such as
// "Casa/Telon" and "Casa/Pedido", so those names and their place directly under "Casa" must be
// kept.
void Casa(Object& menu, MenuManagerDef& mm) {
  Object& casa = Hijo(menu, "Casa", {0, kCasa, 0});
  Fondo(casa, "FondoCasa", "menu/fondo-casa");

  // The witch's order: her portrait and a bubble with the wanted shape.
  Object& retrato = Hijo(casa, "RetratoBruja", {-4.6f, 2.3f, 0});
  mm.selectedEnemyButton = &Dibujo(retrato, "menu/retrato-bruja-1", "HUD", 5);
  retrato.transform().SetLocalScale({1.4f, 1.4f, 1});
  Object& bocadillo = Hijo(casa, "Pedido", {-1.4f, 2.5f, 0});
  Dibujo(bocadillo, "menu/bocadillo", "HUD", 4);
  // Three samples at -1.45, 0 and 1.45, the middle one larger. The circle is a starting picture,
  // and the menu holds the three renderers in this order.
  for (int i = 0; i < 3; ++i) {
    Object& m = Hijo(bocadillo, "Muestra" + std::to_string(i), {-1.45f + 1.45f * static_cast<float>(i), 0.15f, -0.1f});
    m.transform().SetLocalScale({i == 1 ? 0.85f : 0.6f, i == 1 ? 0.85f : 0.6f, 1});
    mm.Muestras.emplace_back(&Dibujo(m, "formas/circulo", "HUD", 6));
  }

  // The cauldron: what the witch held before the level, and after it.
  Object& holder = Hijo(casa, "Caldero", {3.0f, -0.6f, 0});
  holder.transform().SetLocalScale({1.8f, 1.8f, 1});
  const dressing::Caldero caldero = dressing::CrearCaldero(holder, 0, 0);
  mm.BarraDeProgreso = &caldero.barra;
  mm.BarraDeProgreso2 = &caldero.barra2;

  Object& estrellas = Hijo(casa, "MarcoEstrellas", {kBorde - 0.6f, 3.9f, 0});
  Dibujo(estrellas, "gameplay/hud/marco-estrellas", "HUD", 1);
  Texto(Hijo(estrellas, "NumeroEstrellas", {0.45f, 0, 0}), "0", 0.7f, Palette::TextDark, "HUD", 2);
  auto& contador = estrellas.AddComponent<ContadorEstrellas>();
  contador.Celebracion = &Chispas(estrellas, "Celebracion", Palette::Accent, 14, 0.3f);
  mm._contadorEstrellas = &contador;

  // The hero in the house.
  Object& dino = Hijo(casa, "DinoCasa", {-2.2f, -1.3f, 0});
  for (int n = 0; n < 4; ++n) {
    Object& pj = Hijo(dino, "Personaje" + std::to_string(n));
    pj.transform().SetLocalScale({1.6f, 1.6f, 1});
    Dibujo(pj, "gameplay/heroe-" + std::to_string(n) + "-aterrizar", "Game", 10);
    pj.SetActive(n == 0);
  }
  mm.houseDinoAnimator = &dino.AddComponent<Animator>(ControladorDinoCasa());

  // Character buttons: frame, portrait, halo of the current one, padlock.
  const char* entradas[] = {"selec-dino", "selec-peque", "selec-mama", "selec-papa"};
  mm.MarcoPersonajeActivo = "menu/marco-personaje-activo";
  mm.MarcoPersonajeInatcivo = "menu/marco-personaje";
  for (int n = 0; n < kNumeroPersonajes; ++n) {
    // The buttons start at -4.8 and stand 1.75 apart, and a circle of radius 0.75 is 1.5 across,
    // so no tap falls on two of them.
    Object& b = Hijo(casa, "BotonPersonaje" + std::to_string(n), {-4.8f + 1.75f * static_cast<float>(n), -3.5f, -0.2f});
    BotonPersonaje bp;
    bp.Halo = &Dibujo(Hijo(b, "Halo", {0, 0, 0.1f}), "menu/halo-personaje", "HUD", 8);
    bp.Fondo = &Dibujo(b, "menu/marco-personaje", "HUD", 9);
    Dibujo(Hijo(b, "Retrato", {0, 0, -0.05f}), "gameplay/heroe-" + std::to_string(n) + "-retrato", "HUD", 10);
    bp.Candado = &Dibujo(Hijo(b, "Candado", {0.45f, -0.45f, -0.1f}), "menu/candado", "HUD", 11);
    bp.Candado->transform().SetLocalScale({0.6f, 0.6f, 1});
    b.SetLayer(5);
    auto& circulo = b.AddComponent<platform::CircleCollider>();
    circulo.SetRadius(0.75f);
    circulo.SetTrigger(true);
    bp.Boton = &circulo;
    // The character number is the index into the four input names above, so a fifth character
    // needs a name there too.
    b.AddComponent<Boton>().Entrada = entradas[n];
    mm.BotonesPersonaje.push_back(bp);
  }
  BotonMenu(casa, "BotonOkCasa", "ok-casa", "menu/boton-play", {kBorde - 0.4f, -3.0f, -0.2f}, 2.0f);
  BotonMenu(casa, "BotonAtrasCasa", "seleccion-casa", "gameplay/botones/atras", {-kBorde, 3.9f, -0.2f});

  // Delivery: shapes jump from the hero into the cauldron; stars fly to the star frame.
  const Vector3 desde{-2.0f, -0.6f, 0}, hasta{3.0f, -0.2f, 0};
  for (int i = 0; i < 4; ++i) {
    Object& f = Hijo(casa, "FormaEntregada" + std::to_string(i), {0, 0, -0.3f});
    Object& dibujo = Hijo(f, "Dibujo", desde);
    Dibujo(dibujo, "formas/circulo", "FX", 40 + i);
    dibujo.SetActive(false);
    // The sparks have an object of their own at the landing point, because the picture is switched
    // off when it arrives.
    Object& llegada = Hijo(f, "Llegada", hasta);
    auto& fx = Chispas(llegada, "FX", Palette::Game(3), 8, 0.3f);
    // Each shape starts 0.3 to the right of the one before, so the four do not overlap exactly:
    // the third, i = 2, jumps from x = -1.4. They all land on the same point.
    f.AddComponent<Animator>(ControladorForma(desde + Vector3{0.3f * static_cast<float>(i), 0, 0}, hasta));
    f.AddComponent<FormaEntregada>().ParticulasLlegada = &fx;
  }
  for (int i = 0; i < 6; ++i) {
    Object& e = Hijo(casa, "EstrellaEntregada" + std::to_string(i), {-2.6f + 0.5f * static_cast<float>(i), 0.6f, -0.4f});
    e.transform().SetLocalScale({0.7f, 0.7f, 1});
    auto& sr = Dibujo(e, "gameplay/estrella", "FX", 60);
    // The renderer is disabled, not the object, so EstrellaEntregada stays active while the star
    // cannot be seen.
    sr.SetEnabled(false);
    // These sparks hang from the star frame and not from the star, so they appear where the stars
    // arrive.
    auto& fx = Chispas(estrellas, "Llegada" + std::to_string(i), Palette::Accent, 8, 0.25f);
    e.AddComponent<EstrellaEntregada>().ParticulasLlegada = &fx;
  }

  // The spell shown when the witch changes, and the curtain before a level.
  Object& hechizo = Hijo(casa, "Hechizo", {0.4f, 0.4f, -0.6f});
  mm.Hechizo = &Dibujo(hechizo, "menu/hechizo-1", "UI", 70);
  hechizo.SetActive(false);
  Object& textoHechizo = TextoMenu(casa, "TextoHechizo", "¡Nuevo hechizo!", {-0.6f, 2.6f, -0.6f}, 0.9f, Palette::Game(5), "UI", 71, 7);
  textoHechizo.GetComponent<platform::TextMesh>()->SetBottomColor(Palette::Game(6));
  textoHechizo.SetActive(false);
  Object& telon = Hijo(casa, "Telon", {0, 0, -1});
  telon.transform().SetLocalScale({10, 5, 1});  // 40 x 20 units: any screen from 4:3 to 21:9
  // Starts fully transparent, to match the first value of the fade in CargaGameplay. Order 90 puts
  // it over the spell, its text and the good witch, which use 70, 71 and 65.
  Dibujo(telon, "gameplay/pantallas/velo", "UI", 90, Color(1, 1, 1, 0));
  telon.SetActive(false);

  Object& buena = Hijo(casa, "BrujaBuena");
  mm.AnimacionBrujaBuena = &buena.AddComponent<Animator>(ControladorBrujaBuena());
  // The same position as the first point of the flight, outside the left edge of the view.
  Object& dibujoBuena = Hijo(buena, "Dibujo", {-12, 2.5f, -0.5f});
  Dibujo(dibujoBuena, "gameplay/bruja-buena", "UI", 65);
  dibujoBuena.SetActive(false);

  // The message that a character is still locked.
  Object& mensaje = Hijo(casa, "MensajeBloqueo", {0, 0.4f, -1.5f});
  mm.MensajesBloqueoPersonajes = &mensaje.AddComponent<Animator>(ControladorMensaje());
  // Its veil lets taps through: another character may be tapped while it shows.
  Object& m = Panel(mensaje, "Contenido", {}, "menu/panel", 9, 5, false);
  for (int n = 0; n < 4; ++n) {
    Object& r = Hijo(m, "Retrato" + std::to_string(n), {0, 1.1f, -0.1f});
    Dibujo(r, "gameplay/heroe-" + std::to_string(n) + "-retrato", "UI", 5);
    Dibujo(Hijo(r, "Candado", {0.5f, -0.5f, -0.1f}), "menu/candado", "UI", 6).transform().SetLocalScale({0.6f, 0.6f, 1});
  }
  // The order is fixed by ControladorMensaje: text 0 is the one for a character that can be
  // played, and texts 1 to 3 belong to the locked characters with those numbers.
  const char* textos[] = {"¡Ya puedes jugar con este personaje!", "Ayuda a la primera bruja para jugar con Peque",
                          "Ayuda a la segunda bruja para jugar con Mamá", "Ayuda a la tercera bruja para jugar con Papá"};
  // Each message is said aloud when it shows, and again when tapped; a long one takes two lines.
  for (int k = 0; k < 4; ++k) {
    Object& t = TextoMenu(m, "Texto" + std::to_string(k), textos[k], {0, -0.9f, -0.1f}, 0.42f, Palette::TextDark, "UI", 5, 8.2f,
                          1.1f);
    Caja(t, {8.2f, 1.3f}, 5);
    // The spoken message uses the same Spanish sentence as the written one, so a change of wording
    // has to reach both.
    t.AddComponent<Consigna>().Clave = textos[k];
  }
  m.SetActive(false);
}

}  // namespace

void MenuSceneBuilder::Build(Scene& scene) {
  // The voice manager starts first: it reads the saved voice settings that the menu shows.
  VoiceManagerTemplate::Create(scene);
  // The object exists before its parts because the places, the panels and the camera are hung from
  // it. Its animator can be added this early, since the clips name their targets by path.
  Object& menu = scene.CreateObject("MenuManager");
  menu.AddComponent<Animator>(ControladorMenu());
  MenuManagerDef mm;

  // The camera has to be a child of the menu object, as the clips look for "Main Camera" under it.
  // It starts at the title's height, 10 units in front of the places.
  CamaraPrincipal(scene, Palette::Sky(1), &menu, {0, kTitulo, -10});

  // Starts with null pointers. Ajustes fills it and PanelIdiomas reads it, so swapping those two
  // calls would link the flags to no voice button.
  std::array<BotonIdioma*, kIdiomasVoz> voces{};
  Titulo(menu, mm);
  Ajustes(menu, mm, voces);
  PanelIdiomas(menu, mm, voces);
  Bosque(scene, menu, mm);
  PanelesBosque(menu, mm);
  Casa(menu, mm);
  // Added last, when each place has written its pointers into the definition. The definition is
  // moved from here, so anything set in it afterwards would not reach the menu.
  menu.AddComponent<MenuManager>(std::move(mm));
  // The parental gate in front of the user button's sign-in; made once, it stays for the run.
  ParentalControlTemplate::Create(scene);
}

}  // namespace kelvora
