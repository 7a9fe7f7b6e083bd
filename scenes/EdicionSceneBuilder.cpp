// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/EdicionSceneBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/FadeQuad.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TouchAreas.h"
#include "scenes/EdicionBrujas.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"
#include "uianim/Animation_Confetti.h"
#include "zone/EdicionDedo.h"
#include "zone/EdicionInput.h"
#include "zone/EdicionManager.h"

namespace kelvora {
namespace {

using namespace plantillas;

using Controlador = std::shared_ptr<const AnimatorController>;

constexpr float kBrujaY = -1.2f;      // her middle; her shadow lies on the ground line
constexpr float kSueloY = -3.15f;     // the ground line under her feet
constexpr float kColumna = 5.3f;      // parts lie this far left and right of her
const float kFilas[3] = {2.6f, 0.7f, -1.2f};  // and at these heights above her middle

// ---------------------------------------------------------------- animators

// The witch's looks: "Inicio<e>" shows her as the forest shows her in state e, "Paso<e>-<k>" with
// the first k parts of her change from e in place (the newest pops in); once every part is in,
// she is the forest's picture of state e + 1. "Espera" is her first look.
Controlador ControladorBruja(int w) {
  auto c = std::make_shared<AnimatorController>("Bruja" + std::to_string(w));
  c->AddInteger("Estado").AddTrigger("IniciarTransformacion").AddTrigger("Paso");
  const edicion::BrujaCortada& bruja = edicion::Bruja(w);
  const int ultimo = edicion::UltimoEstado(w);
  std::vector<std::vector<int>> cambios;
  for (int e = 1; e < ultimo; ++e) cambios.push_back(edicion::Cambio(w, e));
  auto estado = [&](int s) -> const std::vector<int>& {
    static const std::vector<int> vacio;
    return s >= 1 && s <= static_cast<int>(bruja.estados.size()) ? bruja.estados[static_cast<size_t>(s - 1)] : vacio;
  };
  // A look: state e with the first k parts of change e in place, each replacing her group of
  // the same name; with all of them in, state e + 1 whole.
  auto look = [&](int e, int k) {
    const std::vector<int>& partes = cambios[static_cast<size_t>(e - 1)];
    const int n = static_cast<int>(partes.size());
    std::vector<int> visibles;
    if (k > 0 && k == n) {
      visibles = estado(e + 1);
    } else {
      std::vector<std::string> cambiados;
      for (int i = 0; i < k; ++i) {
        visibles.push_back(partes[static_cast<size_t>(i)]);
        cambiados.push_back(bruja.versiones[static_cast<size_t>(partes[static_cast<size_t>(i)])].grupo);
      }
      for (int v : estado(e))
        if (std::find(cambiados.begin(), cambiados.end(), bruja.versiones[static_cast<size_t>(v)].grupo) == cambiados.end())
          visibles.push_back(v);
    }
    auto clip = AnimationClip::Make(0.4f, false);
    const int nuevo = k > 0 ? partes[static_cast<size_t>(k - 1)] : -1;
    for (size_t v = 0; v < bruja.versiones.size(); ++v) {
      const std::string ruta = "Figura/" + bruja.versiones[v].nombre;
      const bool visible = std::find(visibles.begin(), visibles.end(), static_cast<int>(v)) != visibles.end();
      clip->Track(ruta, AnimatedProperty::Active, AnimationCurve::Steps({{0, visible ? 1.f : 0.f}}));
      // The newest part pops in; every other one is at its size, also one whose pop a quick next
      // part cut short.
      for (AnimatedProperty eje : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY})
        clip->Track(ruta, eje,
                    static_cast<int>(v) == nuevo ? AnimationCurve({{0, 0.3f}, {0.2f, 1.2f}, {0.35f, 1}}) : AnimationCurve::Steps({{0, 1}}));
    }
    // The whole witch gives a little hop of joy with every part.
    clip->Track("Figura", AnimatedProperty::PositionY,
                k > 0 ? AnimationCurve({{0, 0}, {0.15f, 0.18f}, {0.4f, 0}}) : AnimationCurve::Steps({{0, 0}}));
    return clip;
  };
  c->AddState("Espera", ultimo > 1 ? look(1, 0) : nullptr);
  for (int e = 1; e < ultimo; ++e) {
    c->AddState("Inicio" + std::to_string(e), look(e, 0));
    const int n = static_cast<int>(cambios[static_cast<size_t>(e - 1)].size());
    for (int k = 1; k <= n; ++k) c->AddState("Paso" + std::to_string(e) + "-" + std::to_string(k), look(e, k));
  }
  for (int e = 1; e < ultimo; ++e)
    c->AddAnyStateTransition("Inicio" + std::to_string(e)).WhenTrigger("IniciarTransformacion").WhenEquals("Estado", e);
  for (int e = 1; e < ultimo; ++e) {
    const int n = static_cast<int>(cambios[static_cast<size_t>(e - 1)].size());
    const std::string base = "Paso" + std::to_string(e) + "-";
    if (n > 0) c->AddTransition("Inicio" + std::to_string(e), base + "1").WhenTrigger("Paso");
    for (int k = 1; k < n; ++k) c->AddTransition(base + std::to_string(k), base + std::to_string(k + 1)).WhenTrigger("Paso");
  }
  // A witch with no change for her state builds her first one from her first look.
  if (ultimo > 1 && !cambios[0].empty()) c->AddTransition("Espera", "Paso1-1").WhenTrigger("Paso");
  return c;
}

// The cage jumps, wobbles and settles when the witch is done.
Controlador ControladorCarcel() {
  auto c = std::make_shared<AnimatorController>("Carcel");
  c->AddTrigger("Celebrar");
  auto celebrar = AnimationClip::Make(1.6f, false);
  celebrar->Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.25f, 0.6f}, {0.5f, 0}, {0.7f, 0.25f}, {0.9f, 0}}))
      .Track("Dibujo", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.3f, -6}, {0.6f, 5}, {0.9f, -3}, {1.2f, 1}, {1.6f, 0}}))
      .Track("Dibujo", AnimatedProperty::ScaleX, AnimationCurve({{0, 1}, {0.25f, 1.08f}, {0.5f, 0.96f}, {0.8f, 1}}))
      .Track("Dibujo", AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {0.25f, 0.94f}, {0.5f, 1.05f}, {0.8f, 1}}))
      .Track("Destellos", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {1.6f, 0}}));
  c->AddState("Quieta", nullptr).AddState("Celebrar", celebrar);
  c->AddAnyStateTransition("Celebrar").WhenTrigger("Celebrar");
  return c;
}

// The hand: over the part in play it slides towards the witch, as a finger would drag.
Controlador ControladorDedo() {
  auto c = std::make_shared<AnimatorController>("Dedo");
  c->AddBool("Mostrar");
  auto oculto = AnimationClip::Make(0.1f, false);
  oculto->Track("Mano", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}}));
  auto mostrar = AnimationClip::Make(1.8f, true);
  mostrar->Track("Mano", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}}))
      .Track("Mano", AnimatedProperty::PositionX, AnimationCurve({{0, 0}, {0.35f, 0}, {1.35f, 2.6f}, {1.8f, 2.6f}}))
      .Track("Mano", AnimatedProperty::PositionY, AnimationCurve::Constant(0, 1.8f, -0.1f))
      .Track("Mano", AnimatedProperty::ScaleX, AnimationCurve({{0, 1}, {0.3f, 0.85f}, {1.35f, 0.85f}, {1.55f, 1}}))
      .Track("Mano", AnimatedProperty::ScaleY, AnimationCurve({{0, 1}, {0.3f, 0.85f}, {1.35f, 0.85f}, {1.55f, 1}}))
      .Track("Mano/Dibujo", AnimatedProperty::Alpha, AnimationCurve({{0, 0}, {0.2f, 1}, {1.4f, 1}, {1.7f, 0}, {1.8f, 0}}));
  c->AddState("Oculto", oculto).AddState("Mostrar", mostrar);
  c->AddTransition("Oculto", "Mostrar").WhenTrue("Mostrar");
  c->AddTransition("Mostrar", "Oculto").WhenFalse("Mostrar");
  return c;
}

// The scene's flow: building, then the closing (confetti, a fade, back to the forest).
Controlador ControladorFlujo() {
  auto c = std::make_shared<AnimatorController>("Flujo");
  c->AddTrigger("End");
  auto fin = AnimationClip::Make(4.2f, false);
  fin->Track("Cortina", AnimatedProperty::Alpha, AnimationCurve({{0, 0}, {3.3f, 0}, {4.0f, 1}}))
      .Event(0.3f, "SoltarConfetti")
      .Event(0.6f, "ActivarConfetti")
      .Event(4.2f, "cargarMenu");
  c->AddState("Construyendo", nullptr).AddState("Fin", fin);
  c->AddAnyStateTransition("Fin").WhenTrigger("End");
  return c;
}

// ---------------------------------------------------------------- effects

platform::ParticleEffect& Rafaga(Object& o, const std::string& dibujo, Color color, int cantidad, float velocidad,
                                 float vida, float tamanno, float gravedad = 0) {
  return Emisor(o, dibujo, particulas::Rafaga(color, cantidad, velocidad, vida, tamanno, gravedad), "FX", 10);
}

platform::ParticleEffect& Confeti(Object& o, Color desde, Color hasta, float direccion) {
  auto& fx = Rafaga(o, "edicion/confeti", desde, 40, 7, 2.4f, 0.28f, 6);
  fx.settings.endColor = hasta.WithAlpha(0.2f);
  fx.settings.endSize = 0.22f;
  fx.settings.direction = direccion;
  fx.settings.spread = 70;
  fx.settings.radius = 0.5f;
  return fx;
}

// ---------------------------------------------------------------- the witch's glade

void Claro(Scene& scene, int w) {
  const float x = EdicionSceneBuilder::PosicionX(w);
  const std::string n = std::to_string(w);
  Object& claro = scene.CreateObject("Claro" + n);
  claro.transform().SetPosition({x, 0, 0});
  Object& cielo = Hijo(claro, "Cielo");
  cielo.transform().SetLocalScale({1.25f, 1.4f, 1});
  Dibujo(cielo, "gameplay/fondos/cielo-" + n, "Background", 0);
  for (int k = 0; k < 2; ++k) {
    const float tx = -10.f + 20.f * static_cast<float>(k);
    const std::string s = std::to_string(k);
    Dibujo(Hijo(claro, "Lejos" + s, {tx, kSueloY + 2.f, 0}), "gameplay/fondos/lejos-" + n, "Background", 2);
    Dibujo(Hijo(claro, "Medio" + s, {tx, kSueloY + 1.5f, 0}), "gameplay/fondos/medio-" + n, "Background", 4);
    Dibujo(Hijo(claro, "Suelo" + s, {tx, kSueloY - 0.7f, 0}), "gameplay/fondos/suelo-" + n, "Middle", 0);
    // The earth goes on down to the screen's bottom edge on tall screens: the strip's earth band,
    // stretched, over its lower edge.
    Object& bajo = Hijo(claro, "Bajo" + s, {tx, kSueloY - 1.25f - 2.f, 0});
    bajo.transform().SetLocalScale({1, 2.5f, 1});
    auto& tierra = Dibujo(bajo, "gameplay/fondos/suelo-" + n, "Middle", 1);
    tierra.material().SetMainTextureScale({1, 0.25f});
    tierra.material().SetMainTextureOffset({0, 0.25f});
  }
  Dibujo(Hijo(claro, "Nube1", {-5.5f, 3.6f, 0}), "gameplay/fondos/nube-1", "Background", 1, Color(1, 1, 1, 0.9f));
  Dibujo(Hijo(claro, "Nube2", {6.5f, 3.2f, 0}), "gameplay/fondos/nube-3", "Background", 1, Color(1, 1, 1, 0.85f));
}

struct BrujaMontada {
  platform::Animator* animador = nullptr;
  platform::Animator* carcel = nullptr;
  /// Her figure's groups, one for each look of edicion::Bruja(w).versiones, in that order.
  std::vector<Object*> grupos;
};

BrujaMontada Bruja(Scene& scene, int w) {
  const float x = EdicionSceneBuilder::PosicionX(w);
  Object& bruja = scene.CreateObject("Bruja" + std::to_string(w));
  bruja.transform().SetPosition({x, kBrujaY, 0});
  Object& figura = Hijo(bruja, "Figura");
  figura.transform().SetLocalScale({edicion::kEscalaBruja, edicion::kEscalaBruja, 1});
  // Every look of every group of her forest pictures, each in its place; her animator shows the
  // ones of her look of the moment.
  std::vector<Object*> grupos;
  for (const edicion::VersionGrupo& v : edicion::Bruja(w).versiones) {
    Object& grupo = Hijo(figura, v.nombre, {v.lugar.x, v.lugar.y, 0});
    Dibujo(grupo, v.dibujo, "Game", 1 + v.orden);
    grupo.SetActive(false);
    grupos.push_back(&grupo);
  }
  // Where a held part counts as dropped on her: her body and every place a part of hers takes
  // (the cat and the cauldron at her feet), generous for small fingers.
  Object& zona = Hijo(bruja, "ZonaBruja", {0, 0.3f * edicion::kEscalaBruja, 0});
  Caja(zona, {4.2f * edicion::kEscalaBruja, 4.2f * edicion::kEscalaBruja}, EdicionSceneBuilder::kCapaBruja);
  auto& animador = bruja.AddComponent<platform::Animator>(ControladorBruja(w));

  Object& carcel = scene.CreateObject("Carcel" + std::to_string(w));
  carcel.transform().SetPosition({x, kBrujaY + 0.65f, 0});
  Object& dibujo = Hijo(carcel, "Dibujo");
  dibujo.transform().SetLocalScale({1.1f, 1.1f, 1});
  Dibujo(dibujo, "edicion/jaula", "Game", 0);
  Object& destellos = Hijo(carcel, "Destellos", {0, 2.2f, 0});
  auto& fx = Rafaga(destellos, "gameplay/fx/brillo", Palette::Accent, 14, 3, 1.2f, 0.5f);
  fx.settings.loop = true;
  fx.settings.duration = 0.5f;
  fx.settings.playOnAwake = true;
  destellos.SetActive(false);
  auto& carcelAnim = carcel.AddComponent<platform::Animator>(ControladorCarcel());
  return {&animador, &carcelAnim, std::move(grupos)};
}

// The parts of one change, laid out left and right of the witch; each knows its place on her.
Transformacion Partes(Scene& scene, const BrujaMontada& montada, int w, int e) {
  Object& bruja = montada.animador->gameObject();
  Transformacion t;
  t.NumeroBruja = w;
  t.EstadoBruja = e;
  const edicion::BrujaCortada& cortada = edicion::Bruja(w);
  const std::vector<int> piezas = edicion::Cambio(w, e);
  const Vector3 centro = bruja.transform().position();
  for (size_t i = 0; i < piezas.size(); ++i) {
    const edicion::VersionGrupo& p = cortada.versiones[static_cast<size_t>(piezas[i])];
    const float lado = i % 2 == 0 ? -1.f : 1.f;
    const Vector3 lugar{centro.x + lado * kColumna, centro.y + kFilas[i / 2 % 3], 0};
    Object& parte = scene.CreateObject("Parte" + std::to_string(w) + "-" + std::to_string(e) + "-" + p.grupo);
    parte.transform().SetPosition(lugar);
    const float lado_mayor = std::max(p.tamanno.x, p.tamanno.y);
    // Lying beside her, a part is shown between 1 and 1.9 units: small ones grow to be seen.
    const float escala = std::min(1.9f / lado_mayor, std::max(edicion::kEscalaBruja, 1.f / lado_mayor));
    Object& dibujo = Hijo(parte, "Dibujo");
    dibujo.transform().SetLocalScale({escala, escala, 1});
    Dibujo(dibujo, p.dibujo, "Game", 30);
    // Small parts still make a target a child's finger finds.
    parte.SetLayer(EdicionSceneBuilder::kCapaParte);
    parte.AddComponent<platform::CircleCollider>().SetRadius(std::max(0.75f, lado_mayor * escala * 0.5f));
    parte.GetComponent<platform::CircleCollider>()->SetTrigger(true);
    parte.AddComponent<platform::TouchTarget>();  // EdicionInput reads the touches on it
    parte.SetActive(false);
    const auto indice = static_cast<std::size_t>(piezas[i]);
    t.Partes.push_back({&parte, indice < montada.grupos.size() ? montada.grupos[indice] : nullptr});
  }
  return t;
}

}  // namespace

void EdicionSceneBuilder::Build(Scene& scene) {
  for (int a = kCapaParte; a <= kCapaBruja; ++a)
    for (int b = 0; b < 32; ++b) platform::Physics2D::SetLayerCollision(a, b, false);

  Object& camara = CamaraPrincipal(scene, Palette::Sky(1)).gameObject();
  // Screen-wide confetti rides with the camera, from above its left, middle and right.
  const Color confeti[3][2] = {{Palette::Game(0), Palette::Game(6)}, {Palette::Game(2), Palette::Game(4)}, {Palette::Game(1), Palette::Game(3)}};
  for (int i = 0; i < 3; ++i) {
    Object& c = Hijo(camara, "Confetti" + std::to_string(i + 1), {-6.f + 6.f * static_cast<float>(i), 5.6f, 10});
    Confeti(c, confeti[i][0], confeti[i][1], 270.f + 25.f * static_cast<float>(1 - i));
  }

  Object& control = scene.CreateObject("EdicionManager");
  auto& flujo = control.AddComponent<platform::Animator>(ControladorFlujo());
  EdicionManagerDef em;
  em._animFlujo = &flujo;
  Object& cortina = Hijo(control, "Cortina");
  cortina.AddComponent<platform::FadeQuad>().SetColor(Palette::Sky(1).WithAlpha(0));

  for (int w = 1; w <= EdicionManager::NUMERO_DE_BRUJAS; ++w) {
    Claro(scene, w);
    BrujaMontada b = Bruja(scene, w);
    em.AnimadoresBrujas[static_cast<size_t>(w - 1)] = b.animador;
    em.AnimadoresCarcel[static_cast<size_t>(w - 1)] = b.carcel;
    // The camera sits level with the ground of the level scene: the witch's middle is below it.
    em.OffsetBrujas[static_cast<size_t>(w - 1)] = kBrujaY;
    em._ultimoEstado[static_cast<size_t>(w - 1)] = edicion::UltimoEstado(w);
    for (int e = 1; e < edicion::UltimoEstado(w); ++e)
      em.Transformaciones.push_back(Partes(scene, b, w, e));
  }

  Object& colocada = scene.CreateObject("FxParteColocada");
  em._FxParteColocada = &Rafaga(colocada, "gameplay/fx/chispa", Palette::Accent, 26, 4, 0.8f, 0.35f);
  Rafaga(Hijo(colocada, "Brillos"), "gameplay/fx/brillo", Color::White(), 8, 2.2f, 0.9f, 0.6f);
  Object& grupo1 = scene.CreateObject("FX_Grupo1");
  em._FxExplosionEstrellas1 = &Rafaga(grupo1, "gameplay/estrella", Color::White(), 10, 5, 1.3f, 0.55f, 5);
  Object& grupo2 = scene.CreateObject("FX_Grupo2");
  em._FxExplosionEstrellas2 = &Rafaga(grupo2, "gameplay/estrella", Color::White(), 10, 5, 1.3f, 0.55f, 5);
  Object& confetiBruja = scene.CreateObject("ConfettiBruja");
  em._FxConfettiBruja = &Confeti(confetiBruja, Palette::Accent, Palette::Game(6), 90);
  em._FxConfettiBruja->settings.spread = 120;

  Object& contenedor = scene.CreateObject("ContenedorDedo");
  Object& dedo = Hijo(contenedor, "dedo");
  dedo.AddComponent<platform::Animator>(ControladorDedo());
  dedo.AddComponent<EdicionDedo>();
  Object& mano = Hijo(dedo, "Mano");
  // The hand's picture has its finger tip at its bottom middle: lift it so the tip is the point.
  em._dedosprite = &Dibujo(Hijo(mano, "Dibujo", {0, 0.8f, 0}), "gameplay/mano-tutorial", "FX", 40);
  em._tContenedorDedo = &contenedor;
  control.AddComponent<EdicionManager>(std::move(em));
  control.AddComponent<Animation_Confetti>();

  auto& input = scene.CreateObject("EdicionInput").AddComponent<EdicionInput>();
  input.MascaraParte = 1 << kCapaParte;
  input.MascaraBruja = 1 << kCapaBruja;
}

}  // namespace kelvora
