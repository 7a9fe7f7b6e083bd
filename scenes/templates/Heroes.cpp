// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/Heroes.h"

#include <array>
#include <memory>
#include <string>

#include "gameplay/CambioCapa.h"
#include "gameplay/LevelEnder.h"
#include "gameplay/PlayerController.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Animacion.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {

// Body sizes of the four characters (world units), from the art list.
constexpr std::array<platform::Vector2, 4> kTam = {{{1.4f, 1.2f}, {1.1f, 1.0f}, {1.4f, 1.3f}, {1.7f, 1.5f}}};

// Drawing orders of the hero's pictures on the ground and in the air (the clips move them).
constexpr int kOrdenEnSuelo = 10;
constexpr int kOrdenEnVuelo = 16;

// Each pose is a child picture; the animator shows one at a time.
constexpr std::array<const char*, 5> kPoses = {"volar-1", "volar-2", "subir", "aterrizar", "paralizado"};

AnimationCurve Paso(std::initializer_list<std::pair<float, float>> puntos) { return AnimationCurve::Steps(puntos); }

std::shared_ptr<AnimationClip> Pose(const char* activa, float duracion, bool bucle) {
  auto clip = AnimationClip::Make(duracion, bucle);
  for (const char* p : kPoses)
    clip->Track(std::string("Poses/") + p, AnimatedProperty::Active, AnimationCurve::Constant(0, duracion, p == std::string(activa) ? 1.f : 0.f));
  return clip;
}

std::shared_ptr<const platform::AnimatorController> Controlador() {
  static const auto controlador = [] {
    auto c = std::make_shared<platform::AnimatorController>("Heroe");
    c->AddBool("Subiendo").AddBool("Posado", true).AddBool("Paralizado");
    // Flying: the two wing frames take turns and the body bobs a little.
    auto volar = AnimationClip::Make(0.4f, true);
    volar->Track("Poses/volar-1", AnimatedProperty::Active, Paso({{0, 1}, {0.2f, 0}}))
        .Track("Poses/volar-2", AnimatedProperty::Active, Paso({{0, 0}, {0.2f, 1}}))
        .Track("Poses/subir", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.4f, 0))
        .Track("Poses/aterrizar", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.4f, 0))
        .Track("Poses/paralizado", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.4f, 0))
        .Track("Poses", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.2f, 0.06f}, {0.4f, 0}}));
    auto subir = Pose("subir", 0.3f, true);
    subir->Track("Poses", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.15f, 0.04f}, {0.3f, 0}}));
    // Standing at the start, or after a paralysis on the ground: no landing.
    auto parado = Pose("aterrizar", 0.3f, false);
    // Landing squashes once, then stands; it skids in and steps back behind what walks past.
    auto posado = Pose("aterrizar", 0.3f, false);
    posado->Event(0, "SonarEntrada").Event(platform::AnimationEvent{0, "CambiarCapa", "", kOrdenEnSuelo});
    // Taking off from the ground: a whoosh, and the hero flies in front of the level.
    auto despegue = Pose("subir", 0.15f, false);
    despegue->Event(0, "SonarSalida").Event(platform::AnimationEvent{0, "CambiarCapa", "", kOrdenEnVuelo});
    posado->Track("Poses", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.8f}, {0.15f, 1.08f}, {0.3f, 1}}))
        .Track("Poses", AnimatedProperty::ScaleX, AnimationCurve({{0, 1.15f}, {0.15f, 0.95f}, {0.3f, 1}}))
        .Track("Poses", AnimatedProperty::PositionY, AnimationCurve::Constant(0, 0.3f, 0));
    // Paralysed: dizzy pose, a quick shake.
    auto paralizado = Pose("paralizado", 0.24f, true);
    paralizado->Track("Poses", AnimatedProperty::RotationZ, AnimationCurve({{0, 0}, {0.06f, 8}, {0.18f, -8}, {0.24f, 0}}));
    c->AddState("Parado", parado).AddState("Posado", posado).AddState("Volando", volar).AddState("Subiendo", subir);
    c->AddState("Paralizado", paralizado).AddState("Despegue", despegue);
    c->AddAnyStateTransition("Paralizado").WhenTrue("Paralizado");
    c->AddTransition("Paralizado", "Volando").WhenFalse("Paralizado").WhenFalse("Posado");
    c->AddTransition("Paralizado", "Parado").WhenFalse("Paralizado").WhenTrue("Posado");
    c->AddTransition("Parado", "Despegue").WhenTrue("Subiendo");
    c->AddTransition("Parado", "Volando").WhenFalse("Posado");
    c->AddTransition("Posado", "Despegue").WhenTrue("Subiendo");
    c->AddTransition("Despegue", "Subiendo").ExitTime(1);
    c->AddTransition("Volando", "Subiendo").WhenTrue("Subiendo");
    c->AddTransition("Subiendo", "Volando").WhenFalse("Subiendo");
    c->AddTransition("Volando", "Posado").WhenTrue("Posado");
    c->AddTransition("Posado", "Volando").WhenFalse("Posado");
    return std::shared_ptr<const platform::AnimatorController>(c);
  }();
  return controlador;
}

platform::ParticleEffect& Polvo(Object& o) {
  return Emisor(o, "gameplay/polvo", particulas::PolvoHeroe(), "Game", 4);
}

platform::ParticleEffect& Estela(Object& o) {
  return Emisor(o, "gameplay/estela", particulas::Estela(), "Game", 9);
}

}  // namespace

HeroeMontado CrearHeroe(platform::Scene& scene, int personaje) {
  const auto n = static_cast<std::size_t>(personaje);
  const platform::Vector2 tam = kTam[n];
  const float y = kSuelo + tam.y * 0.5f;
  Object& avatar = scene.CreateObject("Avatar" + std::to_string(personaje));

  Object& sombra = Hijo(avatar, "sombra", {kHeroeX, kSuelo, 0});
  sombra.transform().SetLocalScale({tam.x / 1.4f, 1, 1});
  Dibujo(sombra, "gameplay/sombra", "Game", 3);
  Polvo(Hijo(avatar, "FxPolvo", {kHeroeX - 0.3f, kSuelo + 0.1f, 0}));

  Object& heroe = Hijo(avatar, "Heroe", {kHeroeX, y, 0});
  heroe.SetLayer(kCapaJugador);
  auto& cuerpo = heroe.AddComponent<platform::CircleCollider>();
  cuerpo.SetRadius(std::min(tam.x, tam.y) * 0.45f);
  cuerpo.SetTrigger(true);
  heroe.AddComponent<platform::Animator>(Controlador());
  auto& pc = heroe.AddComponent<PlayerController>();
  // Its landing and take-off clips call it.
  heroe.AddComponent<CambioCapa>();
  pc.Personaje = personaje;
  // The head stays under the HUD's band on every screen, the 15-degree climbing tilt included.
  pc.MaxHeight = kTechoJuego - (tam.x * 0.259f + tam.y * 0.966f) * 0.5f;
  pc.DiferenciaPosicionVerticalGigante = tam.y * 0.5f;
  pc.DiferenciaPosicionVerticalDiminuto = -tam.y * 0.25f;
  Object& poses = Hijo(heroe, "Poses");
  for (const char* p : kPoses) {
    Object& pose = Hijo(poses, p);
    Dibujo(pose, "gameplay/heroe-" + std::to_string(personaje) + "-" + p, "Game", kOrdenEnSuelo);
    pose.SetActive(std::string(p) == "aterrizar");
  }
  Estela(Hijo(heroe, "Estela", {-tam.x * 0.45f, -0.1f, 0}));
  // The end detector spans the whole height, so a marker is met at any flying height.
  Object& detector = Hijo(heroe, "Detector", {0, -y, 0});
  Caja(detector, {0.4f, 12}, kCapaDetector);
  detector.AddComponent<LevelEnder>();
  return {avatar, heroe};
}

}  // namespace kelvora::plantillas
