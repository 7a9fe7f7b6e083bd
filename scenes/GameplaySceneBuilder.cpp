// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/GameplaySceneBuilder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/TextoEnCaja.h"
#include "gameplay/AlinearHUD.h"
#include "gameplay/AyudaGameplay.h"
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "gameplay/BotonNivel.h"
#include "gameplay/ContornoTexto.h"
#include "uianim/ContadorEstrellas.h"
#include "gameplay/FXPool.h"
#include "gameplay/FeedbackTexto.h"
#include "gameplay/GirarDispositivo.h"
#include "gameplay/InputController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ResultadoNivel.h"
#include "gameplay/TapaHUD.h"
#include "gameplay/Parallax.h"
#include "language/Localizator.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TouchAreas.h"
#include "scenes/GameplayDressing.h"
#include "scenes/VoiceManagerTemplate.h"
#include "scenes/templates/GruposFormas.h"
#include "scenes/templates/Heroes.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"
#include "scenes/templates/PlantillasNivel.h"
#include "uianim/ShineEffect.h"
#include "uianim/Zoom.h"

namespace kelvora {
namespace {

using namespace plantillas;

// The HUD's row: its centre line lies this far below the top edge of the view.
constexpr float kFilaHUD = kBandaHUD / 2;

using Controlador = std::shared_ptr<const AnimatorController>;

// Where the good witch waits, from her holder: her picture's left edge lies right of the widest
// view (21:9).
constexpr float kFueraVista = 16.f;

// The level's camera, and how far its view reaches each side of the middle on the widest screen
// a level is laid out for (21:9).
constexpr float kTamannoCamara = 5.f;
constexpr float kMitadVistaMasAncha = kTamannoCamara * 21.f / 9.f;
// The most a piece, star, power-up or hazard reaches from its centre, picture and collider
// together: a zone this far past the view meets nothing a child still sees.
constexpr float kAlcancePieza = 2.f;

Controlador Compartido(std::shared_ptr<AnimatorController> c) { return c; }

// Pieces meet only the zones and the hero; the hero's detector only the markers. Everything
// else in the level's layers stays apart, so a level of hundreds of pieces costs no contacts.
void ConfigurarCapas() {
  for (int a = kCapaDespertar; a <= kCapaRepetir; ++a)
    for (int b = kCapaDespertar; b <= kCapaRepetir; ++b) platform::Physics2D::SetLayerCollision(a, b, false);
  for (int pieza : {kCapaMala, kCapaBuena, kCapaPeligro})
    for (int otra : {kCapaDespertar, kCapaRetirar, kCapaJugador}) platform::Physics2D::SetLayerCollision(pieza, otra, true);
  platform::Physics2D::SetLayerCollision(kCapaDetector, kCapaFin, true);
  platform::Physics2D::SetLayerCollision(kCapaDetector, kCapaRepetir, true);
  for (int a = 0; a < 32; ++a) platform::Physics2D::SetLayerCollision(kCapaBotones, a, false);
}

// ---------------------------------------------------------------- animated sequences

// Opening (the target grows in the middle, is named, and the hero is released), tutorial, end.
Controlador ControladorNivel() {
  auto c = std::make_shared<AnimatorController>("Gameplay");
  c->AddInteger("Personaje").AddInteger("Minijuego").AddTrigger("MostrarTutorial").AddTrigger("End").AddTrigger("EndLose");
  auto inicio = AnimationClip::Make(3.6f, false);
  inicio->Track("Inicio", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {3.4f, 0}}))
      .Track("Inicio/Modelo", AnimatedProperty::ScaleX, AnimationCurve({{0, 0}, {0.45f, 1.1f}, {0.6f, 1}, {2.9f, 1}, {3.4f, 0}}))
      .Track("Inicio/Modelo", AnimatedProperty::ScaleY, AnimationCurve({{0, 0}, {0.45f, 1.1f}, {0.6f, 1}, {2.9f, 1}, {3.4f, 0}}))
      .Track("Inicio/Modelo/Halo", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 3.6f, 120))
      .Event(0.3f, "SayAreYouReady")
      .Event(1.3f, "NombrarItemBuscado")
      .Event(3.4f, "LiberarJugador");
  auto tutorial = AnimationClip::Make(3.2f, false);
  tutorial->Track("Tutorial", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {3.1f, 0}}))
      .Track("Tutorial/Mano", AnimatedProperty::PositionY,
             AnimationCurve({{0, 0.6f}, {0.4f, 0}, {1.4f, 0}, {1.7f, 0.6f}, {2.1f, 0}, {2.9f, 0}, {3.2f, 0.6f}}))
      .Track("Tutorial/Toque", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.4f, 1}, {1.4f, 0}, {2.1f, 1}, {2.9f, 0}}))
      .Event(0, "InicioTutorial")
      .Event(3.2f, "FinTutorial");
  auto fin = AnimationClip::Make(2.6f, false);
  fin->Track("PantallaFin", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {2.2f, 1}}))
      .Track("PantallaFin", AnimatedProperty::ScaleX, AnimationCurve({{2.2f, 0.3f}, {2.45f, 1.08f}, {2.6f, 1}}))
      .Track("PantallaFin", AnimatedProperty::ScaleY, AnimationCurve({{2.2f, 0.3f}, {2.45f, 1.08f}, {2.6f, 1}}));
  c->AddState("Inicio", inicio).AddState("Jugando", nullptr).AddState("Tutorial", tutorial);
  c->AddState("Fin", fin).AddState("FinMinijuego", nullptr).AddState("Perdido", nullptr);
  c->AddTransition("Inicio", "Jugando").ExitTime(1);
  c->AddTransition("Jugando", "Tutorial").WhenTrigger("MostrarTutorial");
  c->AddTransition("Tutorial", "Jugando").ExitTime(1);
  c->AddAnyStateTransition("Fin").WhenTrigger("End").WhenEquals("Minijuego", 0);
  c->AddAnyStateTransition("FinMinijuego").WhenTrigger("End").WhenNotEqual("Minijuego", 0);
  c->AddAnyStateTransition("Perdido").WhenTrigger("EndLose");
  return Compartido(c);
}

// A screen that pops up when its trigger is set.
Controlador ControladorPantalla(const std::string& trigger) {
  auto c = std::make_shared<AnimatorController>("Pantalla" + trigger);
  c->AddTrigger(trigger);
  auto pop = AnimationClip::Make(0.35f, false);
  pop->Track("", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}))
      .Track("", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.3f}, {0.22f, 1.08f}, {0.35f, 1}}));
  c->AddState("Oculta", nullptr).AddState("Mostrar", pop);
  c->AddAnyStateTransition("Mostrar").WhenTrigger(trigger);
  return Compartido(c);
}

// The praise text pops in one of two ways and goes.
Controlador ControladorFeedback() {
  auto c = std::make_shared<AnimatorController>("FeedbackTexto");
  c->AddInteger("Tipo").AddTrigger("Lanzar");
  auto sube = AnimationClip::Make(1.2f, false);
  sube->Track("Texto", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {1.15f, 0}}))
      .Track("Texto", AnimatedProperty::PositionY, AnimationCurve::EaseInOut(0, -0.4f, 1.2f, 0.6f))
      .Track("Texto", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.2f}, {0.2f, 1.2f}, {0.35f, 1}}))
      .Track("Texto", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.2f}, {0.2f, 1.2f}, {0.35f, 1}}));
  auto zoom = AnimationClip::Make(1.2f, false);
  zoom->Track("Texto", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {1.15f, 0}}))
      .Track("Texto", AnimatedProperty::PositionY, AnimationCurve::Constant(0, 1.2f, 0))
      .Track("Texto", AnimatedProperty::RotationZ, AnimationCurve({{0, -12}, {0.3f, 6}, {0.5f, 0}}))
      .Track("Texto", AnimatedProperty::ScaleX, AnimationCurve({{0, 2}, {0.3f, 0.9f}, {0.45f, 1}}))
      .Track("Texto", AnimatedProperty::ScaleY, AnimationCurve({{0, 2}, {0.3f, 0.9f}, {0.45f, 1}}));
  c->AddState("Oculto", nullptr).AddState("Sube", sube).AddState("Zoom", zoom);
  c->AddAnyStateTransition("Sube").WhenTrigger("Lanzar").WhenEquals("Tipo", 0).CanTransitionToSelf(true);
  c->AddAnyStateTransition("Zoom").WhenTrigger("Lanzar").WhenEquals("Tipo", 1).CanTransitionToSelf(true);
  return Compartido(c);
}

// The good witch flies in with her wand, hearts fall, and she leaves.
Controlador ControladorBrujaBuena() {
  auto c = std::make_shared<AnimatorController>("BrujaBuena");
  c->AddTrigger("ReponerVida");
  auto reponer = AnimationClip::Make(2.6f, false);
  reponer->Track("Dibujo", AnimatedProperty::PositionX, AnimationCurve({{0, kFueraVista}, {0.7f, 0}, {1.9f, 0}, {2.6f, kFueraVista}}))
      .Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 1}, {0.7f, 0}, {1.3f, 0.25f}, {1.9f, 0}, {2.6f, 1.5f}}))
      .Track("Dibujo/Corazones", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.7f, 1}, {1.9f, 0}}));
  c->AddState("Fuera", nullptr).AddState("Reponer", reponer);
  c->AddAnyStateTransition("Reponer").WhenTrigger("ReponerVida");
  c->AddTransition("Reponer", "Fuera").ExitTime(1);
  return Compartido(c);
}

// ---------------------------------------------------------------- pieces of the scene

Object& Boton(Object& padre, const std::string& nombre, const std::string& icono, platform::Vector3 pos,
              const std::string& capa = "HUD") {
  Object& b = Hijo(padre, nombre, pos);
  Caja(b, {1.4f, 1.4f}, kCapaBotones);
  b.AddComponent<platform::TouchTarget>();
  Dibujo(b, "gameplay/botones/" + icono, capa, 50);
  return b;
}

Object& BotonFin(Object& padre, const std::string& operacion, const std::string& icono, platform::Vector3 pos) {
  const bool repetir = operacion == "RepetirGameplay";
  // The replay button is run by the input controller under its own name; going on to the menu
  // is the screen's own button, so a finished level keeps its result.
  Object& b = Boton(padre, repetir ? "BotonRepetir" : "BotonMenu", icono, pos, "UI");
  if (!repetir) b.AddComponent<BotonNivel>().Operacion = operacion;
  return b;
}

// A translated text that shrinks, when it must, to fit `caja` (world units, its own space).
Object& TextoLocalizado(Object& padre, const std::string& nombre, const std::string& clave, platform::Vector3 pos,
                        float tam, Color color, const std::string& capa, int orden, platform::Vector2 caja) {
  Object& o = Hijo(padre, nombre, pos);
  Texto(o, clave, tam, color, capa, orden);
  o.AddComponent<Localizator>();
  auto& ajuste = o.AddComponent<TextoEnCaja>();
  ajuste.Caja = caja;
  ajuste.Tamanno = tam;
  return o;
}

/// Sorting orders of the level end panel's pieces are raised by this much: above the balloons
/// (300 to 362) and their bursts (400) on the interface layer.
constexpr int kSobreGlobos = 500;

// Inside a screen's panel (8 wide), clear of its rim.
constexpr platform::Vector2 kCajaPanel{6.6f, 1.f};

Object& Panel(Object& padre, const std::string& nombre, const std::string& picture) {
  Object& p = Hijo(padre, nombre, {0, 0, -1});
  Object& velo = Hijo(p, "Velo");
  // The veil covers the whole view, whatever the screen's shape and the panel's pop.
  auto& cubrir = velo.AddComponent<CubrirVista>();
  cubrir.Tamanno = {4, 4};
  Dibujo(velo, "gameplay/pantallas/velo", "UI", 0, Color(1, 1, 1, 0.6f));
  Dibujo(Hijo(p, "Panel"), picture, "UI", 1);
  return p;
}

// The sky and the witches' scenery behind the level, as a camera zoom carries them.
struct Fondos {
  Object& cielo;
  std::vector<dressing::TirasFondo> tiras;
};

Fondos Cielo(Scene& scene, LevelManagerDef& lm) {
  Object& cielo = scene.CreateObject("Cielo");
  auto& cubrir = cielo.AddComponent<CubrirVista>();
  cubrir.Tamanno = {20, 10};
  cubrir.Margen = 0.2f;
  cubrir.Uniforme = true;
  lm.Cielo = &Dibujo(cielo, "gameplay/fondos/cielo-1", "Background", 0);
  for (int w = 1; w <= 6; ++w) lm.Cielos.push_back("gameplay/fondos/cielo-" + std::to_string(w));
  lm.ColorCieloBruja4 = Color::Hex(0xF3EEFF);
  return {cielo, dressing::FondosBruja(scene, lm)};
}

// A group of the HUD held at a corner (or the middle) of the top edge of any screen; its
// children are placed from that point, left to right and downwards.
Object& Esquina(Object& hud, const std::string& nombre, bool horizontal, bool izquierda) {
  Object& e = Hijo(hud, nombre);
  auto& a = e.AddComponent<AlinearHUD>();
  a.Horizontal = horizontal;
  a.Izquierda = izquierda;
  a.Distancia = 0;
  a.Arriba = true;
  a.DistanciaArriba = 0;
  return e;
}

// A camera zoom carries the sky whole and the far scenery strips part of the way, by depth.
void CapasZoom(const Fondos& fondos, Object& camara) {
  auto& parallax = camara.AddComponent<Parallax>();
  parallax.ParallaxLayers.push_back({&fondos.cielo, 1});
  for (const dressing::TirasFondo& tiras : fondos.tiras)
    for (std::size_t k = 0; k < 3; ++k) {
      parallax.ParallaxLayers.push_back({tiras.lejos[k], 0.7f});
      parallax.ParallaxLayers.push_back({tiras.medio[k], 0.4f});
    }
  camara.AddComponent<Zoom>().ZoomTime = 1;
}

// The HUD's play buttons, which the end screens put out of reach.
struct BotonesHUD {
  Object& atras;
  Object& pausa;
  Object& repetir;
};

BotonesHUD Hud(Scene& scene, LevelManagerDef& lm) {
  // Every item sits in the band kBandaHUD tall along the top edge, its centre line kFilaHUD
  // below it; the play area (and the hero's ceiling) stays under the band.
  Object& hud = scene.CreateObject("HUD");
  Object& izquierda = Esquina(hud, "HUDIzquierda", true, true);
  Object& centro = Esquina(hud, "HUDCentro", false, true);
  Object& derecha = Esquina(hud, "HUDDerecha", true, false);

  Object& atras = Boton(izquierda, "BotonAtras", "atras", {0.85f, -kFilaHUD, 0});
  dressing::CrearCaldero(izquierda, 2.45f, -kFilaHUD);
  dressing::Vida(izquierda, 6.25f, -kFilaHUD);
  // The bonus counter takes the place of the portrait and the life bar, which hide when it shows.
  dressing::ContadorBonus(izquierda, 5.7f, -kFilaHUD);

  // The target: a badge near the middle of the top edge.
  Object& marco = Hijo(centro, "MarcoModelo", {0.6f, -kFilaHUD, 0});
  marco.transform().SetLocalScale({0.8f, 0.8f, 1});
  Dibujo(marco, "gameplay/hud/marco-modelo", "HUD", 1);
  // Any colour (minigame 3): the ring of colours goes round the black shape, behind it.
  Object& modelo = Hijo(marco, "ModeloHUD");
  lm.ModeloHUD = &Dibujo(modelo, "", "HUD", 3);
  Object& colores = Hijo(marco, "ColoresMinijuego");
  colores.transform().SetLocalScale({1.05f, 1.05f, 1});
  lm.ColoresMinijuego = &Dibujo(colores, "gameplay/multicolor", "HUD", 2);
  lm.ColoresMinijuego->SetEnabled(false);
  modelo.transform().SetLocalScale({0.6f, 0.6f, 1});

  Object& estrellas = Hijo(derecha, "MarcoEstrellas", {-4.75f, -kFilaHUD, 0});
  Dibujo(estrellas, "gameplay/hud/marco-estrellas", "HUD", 1);
  estrellas.AddComponent<ContadorEstrellas>();
  Texto(Hijo(estrellas, "NumeroEstrellas", {0.45f, 0, 0}), "0", 0.8f, Palette::TextDark, "HUD", 2);
  Object& repetir = Boton(derecha, "BotonRepetir", "repetir", {-2.45f, -kFilaHUD, 0});
  Object& pausa = Boton(derecha, "BotonPausa", "pausa", {-0.85f, -kFilaHUD, 0});

  dressing::Ayuda(scene);

  Object& filtro = scene.CreateObject("FiltroBonus");
  lm.FiltroBonus = &Dibujo(filtro, "gameplay/fx/filtro-bonus", "HUD", 0);
  lm.FiltroBonus->SetEnabled(false);
  auto& marcoBonus = filtro.AddComponent<CubrirVista>();
  marcoBonus.Tamanno = {18, 10};
  marcoBonus.Ajustado = true;
  return {atras, pausa, repetir};
}

FeedbackTexto& Feedback(Scene& scene, const std::string& nombre, std::vector<std::string> claves, platform::Vector3 pos,
                        Color arriba, Color abajo) {
  Object& o = scene.CreateObject(nombre);
  o.transform().SetPosition(pos);
  o.AddComponent<platform::Animator>(ControladorFeedback());
  auto& f = o.AddComponent<FeedbackTexto>();
  f.Textos = std::move(claves);
  Object& texto = Hijo(o, "Texto");
  auto& t = Texto(texto, "", 1.2f, arriba, "HUD", 20);
  t.SetBottomColor(abajo);
  auto& ajuste = texto.AddComponent<TextoEnCaja>();
  ajuste.Caja = {12, 1.6f};
  ajuste.Tamanno = 1.2f;
  // A dark outline: bright praise reads on every sky.
  texto.AddComponent<ContornoTexto>().Color = Palette::TextDark;
  texto.SetActive(false);
  return f;
}

void Pantallas(Scene& scene, Object& nivel, LevelManagerDef& lm, const BotonesHUD& hud) {
  Object& pausa = Panel(*&scene.CreateObject("PantallaPausa"), "Contenido", "gameplay/pantallas/pausa");
  TextoLocalizado(pausa, "Titulo", "Pausa", {0, -0.05f, -0.1f}, 1, Palette::TextDark, "UI", 5, {6.6f, 1.1f});
  Boton(pausa, "BotonAtras", "casa", {-2.2f, -1.6f, -0.5f}, "UI");
  Boton(pausa, "BotonContinuar", "continuar", {0, -1.6f, -0.5f}, "UI");
  Boton(pausa, "BotonRepetir", "repetir", {2.2f, -1.6f, -0.5f}, "UI");
  lm.PantallaPausa = pausa.transform().parent() ? &pausa.transform().parent()->gameObject() : &pausa;
  lm.PantallaPausa->SetActive(false);

  Object& fin = Panel(nivel, "PantallaFin", "gameplay/pantallas/fin");
  dressing::HaloFin(fin);
  Object& tituloFin = TextoLocalizado(fin, "Titulo", "¡Nivel superado!", {0, 0.55f, -0.1f}, 0.9f, Palette::TextDark, "UI", 5, kCajaPanel);
  // The stars won: a star and its count, under the title.
  Object& estrella = Hijo(fin, "EstrellaFin", {-0.75f, -0.35f, -0.1f});
  estrella.transform().SetLocalScale({0.8f, 0.8f, 1});
  Dibujo(estrella, "gameplay/estrella", "UI", 5);
  Object& numeroFin = Hijo(fin, "NumeroEstrellasFin", {0.45f, -0.35f, -0.1f});
  auto& resultado = fin.AddComponent<ResultadoNivel>();
  resultado.Titulo = tituloFin.GetComponent<Localizator>();
  resultado.NumeroEstrellas = &Texto(numeroFin, "× 0", 0.8f, Palette::TextDark, "UI", 5);
  // The level, on the gold ribbon at the top of the panel.
  Object& cinta = Hijo(fin, "Cinta", {0, 1.7f, -0.1f});
  resultado.Cinta = &Texto(cinta, " ", 0.5f, Palette::TextDark, "UI", 5);
  cinta.AddComponent<TextoEnCaja>().Caja = {4.4f, 0.65f};
  // The way on shines, so a child knows where to tap.
  BotonFin(fin, "goToMenu", "ok", {-1.2f, -1.6f, -0.5f}).AddComponent<ShineEffect>();
  BotonFin(fin, "RepetirGameplay", "repetir", {1.2f, -1.6f, -0.5f});
  // The panel and all it holds are drawn over the balloon shower (which rises over the veil),
  // so a balloon passing the panel goes behind it and never hides its text or its buttons.
  for (platform::Drawable* d : fin.GetComponentsInChildren<platform::Drawable>(true))
    if (d->gameObject().name() != "Velo") d->SetSortingOrder(d->sortingOrder() + kSobreGlobos);
  fin.SetActive(false);

  Object& perdido = Panel(nivel, "PantallaPerdido", "gameplay/pantallas/perdido");
  perdido.AddComponent<platform::Animator>(ControladorPantalla("GameplayNoSuperado"));
  // Room for two lines above the buttons: the longer translations wrap rather than shrink.
  TextoLocalizado(perdido, "Titulo", "¡Inténtalo otra vez!", {0, -0.27f, -0.1f}, 0.8f, Palette::TextDark, "UI", 5, {6.6f, 1.64f});
  BotonFin(perdido, "goToMenu", "casa", {-1.2f, -1.8f, -0.5f});
  BotonFin(perdido, "RepetirGameplay", "repetir", {1.2f, -1.8f, -0.5f});
  perdido.SetActive(false);
  lm.PantallaFinJuegoPerdido = &perdido;

  Object& minijuego = Panel(nivel, "PantallaFinMinijuegos", "gameplay/pantallas/fin-minijuego");
  minijuego.AddComponent<platform::Animator>(ControladorPantalla("GameplaySuperado"));
  TextoLocalizado(minijuego, "Titulo", "¡Minijuego terminado!", {0, -0.4f, -0.1f}, 0.75f, Palette::TextDark, "UI", 5, {6.6f, 0.9f});
  // The count stands right of the panel's big star.
  Object& numero = Hijo(minijuego, "NumeroEstrellasMinijuegos", {0.7f, 1.0f, -0.1f});
  lm.NumeroEstrellasMinijuegos = &Texto(numero, "0", 1.5f, Palette::Accent, "UI", 5);
  lm.NumeroEstrellasMinijuegos->SetBottomColor(Palette::Game(4));
  BotonFin(minijuego, "goToMenu", "ok", {-1.2f, -1.8f, -0.5f}).AddComponent<ShineEffect>();
  BotonFin(minijuego, "RepetirGameplay", "repetir", {1.2f, -1.8f, -0.5f});
  minijuego.SetActive(false);
  lm.PantallaFinMinijuegos = &minijuego;

  // Under an end screen the HUD's play buttons catch no touch; its replay button gives way to
  // the screen's own.
  const std::vector<platform::Ref<Object>> botones{&hud.atras, &hud.pausa}, ocultar{&hud.repetir};
  for (Object* pantalla : {&fin, &perdido, &minijuego}) {
    auto& tapa = pantalla->AddComponent<TapaHUD>();
    tapa.Botones = botones;
    tapa.Ocultar = ocultar;
  }
}

// The start picture, the tutorial hand: children of the level engine, whose animator plays them.
void Secuencias(Object& nivel, LevelManagerDef& lm) {
  Object& inicio = Hijo(nivel, "Inicio");
  Object& modelo = Hijo(inicio, "Modelo", {0, 0.3f, 0});
  Object& halo = Hijo(modelo, "Halo");
  Dibujo(halo, "gameplay/fx/halo", "HUD", 30);
  Object& forma = Hijo(modelo, "ModeloInicio");
  forma.transform().SetLocalScale({1.2f, 1.2f, 1});
  lm.ModeloInicio = &Dibujo(forma, "", "HUD", 32);
  Object& multi = Hijo(modelo, "MultiformaInicio");
  multi.transform().SetLocalScale({1.3f, 1.3f, 1});
  lm.MultiformaInicio = &Dibujo(multi, "gameplay/multiforma", "HUD", 33);
  lm.MultiformaInicio->SetEnabled(false);
  Object& colores = Hijo(modelo, "ColoresMinijuegoInicio");
  colores.transform().SetLocalScale({2.1f, 2.1f, 1});
  lm.ColoresMinijuegoInicio = &Dibujo(colores, "gameplay/multicolor", "HUD", 31);
  lm.ColoresMinijuegoInicio->SetEnabled(false);
  Object& titulo = TextoLocalizado(inicio, "TituloModelo", "", {0, -1.9f, 0}, 1.3f, Palette::TextDark, "HUD", 34, {10, 1.6f});
  lm.TituloModelo = titulo.GetComponent<Localizator>();

  Object& tutorial = Hijo(nivel, "Tutorial", {kHeroeX + 3.5f, -0.5f, 0});
  Object& mano = Hijo(tutorial, "Mano");
  Dibujo(mano, "gameplay/mano-tutorial", "HUD", 41);
  Dibujo(Hijo(tutorial, "Toque", {0, -0.1f, 0}), "gameplay/mano-toque", "HUD", 40, Color(1, 1, 1, 0.8f));
  tutorial.SetActive(false);
}

void Pools(Scene& scene) {
  struct Pool {
    const char* nombre;
    platform::Template fx;
  };
  const Pool pools[] = {
      {"FXPoolAcierto", Efecto("FxAcierto", "gameplay/fx/brillo", Color::Hex(0xFFD60A), 12, 0.45f, 3)},
      {"FXPoolEstrella", Efecto("FxEstrella", "gameplay/fx/chispa", Palette::Accent, 16, 0.35f, 3.5f)},
      {"FXPoolError", Efecto("FxError", "gameplay/fx/humo", Color(0.8f, 0.8f, 0.85f, 0.9f), 6, 0.6f, 1)},
      {"FXPoolExplosion", Efecto("FxExplosion", "gameplay/fx/explosion", Color::White(), 8, 0.8f, 4)},
      {"FXPoolGrupo", Efecto("FxGrupo", "gameplay/fx/chispa", Palette::Accent, 40, 0.5f, 7)},
  };
  for (const Pool& p : pools) {
    Object& o = scene.CreateObject(p.nombre);
    auto& pool = o.AddComponent<FXPool>();
    pool.TemplateFX = p.fx;
    // The pools play at most a handful at once; 12 copies keep every burst whole.
    pool.InstanceCount = 12;
  }
}

}  // namespace

void GameplaySceneBuilder::Build(Scene& scene) {
  ConfigurarCapas();
  dressing::Capas();

  Object& camara = CamaraPrincipal(scene, Palette::Sky(1), nullptr, {0, 0, -10}, kTamannoCamara).gameObject();

  // The level engine first: it wakes first and switches off the heroes not played.
  Object& nivel = scene.CreateObject("LevelManager");
  nivel.AddComponent<platform::Animator>(ControladorNivel());
  LevelManagerDef lm;
  lm.LevelSpeed = 6;
  lm.PowerUps = {"gameplay/powerup-gigante", "gameplay/powerup-iman", "gameplay/powerup-diminuto", "gameplay/powerup-bomba"};
  lm.Peligros = {Gato(), Pajaro(), BrujaVoladora()};
  lm.Grupos_1 = GruposFormas(1);
  lm.Grupos_3 = GruposFormas(3);
  lm.Grupos_5 = GruposFormas(5);
  lm.Grupos_10 = GruposFormas(10);
  lm.Grupos_20 = GruposFormas(20);
  lm.EndLevelTemplate = MarcadorFin();
  lm.RepeatLevelTemplate = MarcadorRepetir();
  lm.Estrella = "gameplay/estrella";
  lm.Multiforma = "gameplay/multiforma";

  CapasZoom(Cielo(scene, lm), camara);
  scene.CreateObject("Formas");

  Object& despertar = scene.CreateObject("ZonaDespertar");
  // Pieces and hazards wake outside the widest view (21:9: 11.7 units each side of the middle),
  // so nothing waits still or pops in where a child sees it; they are put away only once wholly
  // past its left edge, so nothing vanishes in sight either.
  despertar.transform().SetPosition({13, 0, 0});
  Caja(despertar, {1, 14}, kCapaDespertar);
  Object& retirar = scene.CreateObject("ZonaRetirar");
  retirar.transform().SetPosition({-(kMitadVistaMasAncha + kAlcancePieza + 0.5f), 0, 0});
  Caja(retirar, {1, 14}, kCapaRetirar);

  std::vector<Object*> heroes;
  for (int n = 0; n < 4; ++n) {
    const HeroeMontado h = CrearHeroe(scene, n);
    lm.Avatares.emplace_back(&h.avatar);
    heroes.push_back(&h.heroe);
  }
  for (int n = 0; n < 4; ++n) lm.AvataresVida.push_back("gameplay/heroe-" + std::to_string(n) + "-retrato");

  const BotonesHUD hud = Hud(scene, lm);
  Secuencias(nivel, lm);
  Pantallas(scene, nivel, lm, hud);

  Object& bruja = scene.CreateObject("BrujaBuena");
  bruja.transform().SetPosition({-2.5f, 0.5f, 0});
  bruja.AddComponent<platform::Animator>(ControladorBrujaBuena());
  Object& dibujo = Hijo(bruja, "Dibujo", {kFueraVista, 1, 0});
  Dibujo(dibujo, "gameplay/bruja-buena", "FX", 20);
  Object& corazones = Hijo(dibujo, "Corazones", {0.9f, 0.6f, 0});
  Emisor(corazones, "gameplay/fx/corazon", particulas::Corazones(), "FX");
  corazones.SetActive(false);
  lm.BrujaBuena = &bruja;

  dressing::Globos(scene, lm);
  dressing::Medidores(scene, heroes);

  lm.TextoBonus = &Feedback(scene, "TextoBonus", {"¡Modo bonus!"}, {0, 1.5f, 0}, Palette::Game(2), Palette::Game(4));
  lm.TextoBonus->Prioridad = 1;  // the catch that starts the bonus run also praises: the news wins
  nivel.AddComponent<LevelManager>(std::move(lm));
  Feedback(scene, "FeedbackTextos", {"¡Muy bien!", "¡Genial!", "¡Fantástico!", "¡Bravo!", "¡Perfecto!", "¡Increíble!", "¡Súper!"},
           {0, 2.2f, 0}, Palette::Game(6), Palette::Game(4));
  Pools(scene);

  scene.CreateObject("InputController").AddComponent<InputController>();

  // An upright screen: a clear picture asks for the device to be turned.
  Object& girar = scene.CreateObject("GirarDispositivo");
  Object& aviso = Hijo(girar, "Aviso", {0, 0, -2});
  Object& veloGirar = Hijo(aviso, "Velo");
  veloGirar.AddComponent<CubrirVista>().Tamanno = {4, 4};
  Dibujo(veloGirar, "gameplay/pantallas/velo", "UI", 900, Color(1, 1, 1, 0.9f));
  Object& dibujoGirar = Hijo(aviso, "Dibujo");
  dibujoGirar.transform().SetLocalScale({2.2f, 2.2f, 1});
  Dibujo(dibujoGirar, "gameplay/girar-dispositivo", "UI", 901);
  aviso.SetActive(false);
  girar.AddComponent<GirarDispositivo>().Aviso = &aviso;
  VoiceManagerTemplate::Create(scene);
}

}  // namespace kelvora
