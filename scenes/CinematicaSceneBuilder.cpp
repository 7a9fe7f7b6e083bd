// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/CinematicaSceneBuilder.h"

#include <memory>
#include <string>

#include "language/Localizator.h"
#include "menus/BotonCinematicaSkip.h"
#include "menus/TextoAjustado.h"
#include "menus/CinematicaManager.h"
#include "menus/FamiliaAnimations.h"
#include "menus/Fundido.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {
namespace {

using namespace plantillas;

constexpr float kFin = CinematicaSceneBuilder::kDuracion;
constexpr float kLargo = kFin + 2;  // the clips outlast the fade

// Where the family stands, back to front; the hero (0) is the rightmost.
constexpr float kFamiliaX[4] = {-2.2f, -3.4f, -4.6f, -5.8f};
// The height the characters stand at; each hop and the hero's landing return to this value.
constexpr float kSuelo = -2.7f;
// The six cages: two rows on the right.
Vector3 PosBruja(int k) {
  // The remainder picks the column and k < 3 the row: witch 4 gets column 1 of the lower row, at
  // (3.6, -1.9).
  return {2.0f + 1.6f * static_cast<float>(k % 3), k < 3 ? 0.5f : -1.9f, 0};
}
// The witches' colours, one per witch.
constexpr int kColorBruja[6] = {6, 3, 4, 1, 5, 0};

// Makes the root's one-state controller. Track paths start at the root, so "Brujas/Bruja1/Jaula"
// is the cage inside the first witch. Where a track's first key is at time 0, it repeats the place
// or state Build gives the object, so nothing jumps on the first frame.
std::shared_ptr<const platform::AnimatorController> ControladorPelicula() {
  auto c = std::make_shared<platform::AnimatorController>("Pelicula");
  auto p = AnimationClip::Make(kLargo, false);

  // Clouds drift all along.
  p->Track("Nube1", AnimatedProperty::PositionX, AnimationCurve::Linear(0, -7, kLargo, 4))
      .Track("Nube2", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 3, kLargo, 11));

  // Act two: the storm cloud rolls in, the sky darkens, its spell flashes over the witches.
  p->Track("NubeHechizo", AnimatedProperty::PositionX,
           AnimationCurve({{0, 13}, {9, 13}, {11, 3.8f}, {16.5f, 3.8f}, {18.5f, 14}, {kLargo, 14}}))
      .Track("NubeHechizo", AnimatedProperty::RotationZ,
             AnimationCurve({{11, 0}, {11.5f, 4}, {12, -4}, {12.5f, 4}, {13, -4}, {13.5f, 0}}));
  // The darkness follows the cloud's timing: it grows from 9 to 11 seconds while the cloud rolls
  // in, and starts to fade at 16.5 as the cloud leaves.
  p->Track("Oscuridad", AnimatedProperty::Alpha, AnimationCurve({{0, 0}, {9, 0}, {11, 0.45f}, {16.5f, 0.45f}, {18, 0}, {kLargo, 0}}));
  // The sparks start once the cloud has stopped at 11 seconds, and end at 14.5, after the last
  // cage has landed at 14.05.
  p->Track("NubeHechizo/Hechizo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {11.2f, 1}, {14.5f, 0}}));
  for (int k = 0; k < 6; ++k) {
    const std::string b = "Brujas/Bruja" + std::to_string(k + 1);
    // Cages fall one after another, 0.35 seconds apart: the first at 11.6, the sixth at 13.35.
    const float t = 11.6f + 0.35f * static_cast<float>(k);
    // A cage stays hidden until its own fall begins, so it is not seen waiting six units above its
    // witch.
    p->Track(b + "/Jaula", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {t, 1}}));
    // The first cage also lifts again (below).
    if (k > 0)
      p->Track(b + "/Jaula", AnimatedProperty::PositionY, AnimationCurve({{0, 6}, {t, 6}, {t + 0.45f, -0.1f}, {t + 0.6f, 0.15f}, {t + 0.7f, 0}}));
    // Under the spell a witch turns gray; the first one gets her colour back when freed.
    const float gris = 0.5f;
    // For the other five witches the way back begins at 31 seconds, past the end of the 30-second
    // clip, so they stay gray without needing a separate curve.
    const float vuelta = k == 0 ? 22.6f : kLargo + 1;
    // Each colour channel has its own track, so the same fade is written three times with that
    // channel's value.
    for (auto canal : {AnimatedProperty::ColorR, AnimatedProperty::ColorG, AnimatedProperty::ColorB}) {
      const Color col = Palette::Game(kColorBruja[k]);
      const float v = canal == AnimatedProperty::ColorR ? col.r : canal == AnimatedProperty::ColorG ? col.g : col.b;
      // Keeps 40% of the colour and adds 60% of middle gray: a channel at 1 drops to 0.7 and one
      // at 0 rises to 0.3, which leaves a trace of each witch's hue.
      const float v1 = v * 0.4f + gris * 0.6f;
      p->Track(b + "/Dibujo", canal, AnimationCurve({{0, v}, {t + 0.4f, v}, {t + 0.8f, v1}, {vuelta, v1}, {vuelta + 0.6f, v}}));
    }
  }

  // Act three: shapes fly in for the hero to catch, then from the hero into the first cage.
  const char* formas[3] = {"Forma0", "Forma1", "Forma2"};
  // The catching point beside the hero, who hovers at (-1.2, 1.2) in the family's clip. If one of
  // them moves, the other must follow.
  const Vector3 manos{-1.2f, 1.4f, 0};
  const Vector3 jaula = PosBruja(0);
  for (int i = 0; i < 3; ++i) {
    const std::string f = std::string("Formas/") + formas[i];
    // Shapes set out at 19.2, 19.9 and 20.6 seconds and take one second to arrive, so the last is
    // caught at 21.6, just before all three leave together at 21.8.
    const float t = 19.2f + 0.7f * static_cast<float>(i);
    // Each shape comes in at its own height: 2.6, 1.3 and 0.
    const float y0 = 2.6f - 1.3f * static_cast<float>(i);
    // A shape vanishes when caught and shows again at 21.8 for the throw. Its position holds at
    // the hands in between, so it reappears where it was caught. The key at 22.2 lifts the throw
    // into an arc before it drops to the cage at 22.6, the moment the cage starts to rise.
    p->Track(f, AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {t, 1}, {t + 1.0f, 0}, {21.8f, 1}, {22.6f, 0}}))
        .Track(f, AnimatedProperty::PositionX, AnimationCurve({{t, 8}, {t + 1.0f, manos.x}, {21.8f, manos.x}, {22.6f, jaula.x}}))
        .Track(f, AnimatedProperty::PositionY, AnimationCurve({{t, y0}, {t + 1.0f, manos.y}, {21.8f, manos.y}, {22.2f, 3.2f}, {22.6f, jaula.y}}))
        .Track(f, AnimatedProperty::RotationZ, AnimationCurve::Linear(t, 0, 22.6f, 540));
  }
  // The first cage needs its fall and its lift in one curve, which is why the loop above skips it.
  // The first five keys repeat the loop's fall for t = 11.6, so a change to the fall there must be
  // copied here.
  p->Track("Brujas/Bruja1/Jaula", AnimatedProperty::PositionY,
           AnimationCurve({{0, 6}, {11.6f, 6}, {12.05f, -0.1f}, {12.2f, 0.15f}, {12.3f, 0}, {22.6f, 0}, {23.6f, 7}}))
      .Track("Brujas/Bruja1/Dibujo", AnimatedProperty::PositionY, AnimationCurve({{22.6f, 0}, {23.0f, 0.6f}, {23.4f, 0}, {23.8f, 0.4f}, {24.2f, 0}}))
      .Track("Brujas/Bruja1/Chispas", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {22.5f, 1}}));

  // The event comes at 28 seconds with two seconds of clip left, so the scene is still being
  // animated while the fade runs.
  p->Event(AnimationEvent{kFin, "Fundido", "", 0, 1.f});
  c->AddState("Pelicula", p);
  return c;
}

// The family's own clip, with its sound events.
std::shared_ptr<const platform::AnimatorController> ControladorFamilia() {
  // This controller sits on Familia, so its paths begin at the characters and not at the film's
  // root.
  auto c = std::make_shared<platform::AnimatorController>("Familia");
  auto f = AnimationClip::Make(kLargo, false);
  for (int k = 0; k < 4; ++k) {
    const std::string o = "Personaje" + std::to_string(k);
    const float x = kFamiliaX[k];
    // The character farthest left arrives first: number 3 at 0.8 seconds, the hero, number 0, last
    // at 2.9. Each waits off the left side until 0.9 seconds before arriving, then overshoots by
    // 0.3 and settles back.
    const float llega = 0.8f + 0.7f * static_cast<float>(3 - k);
    // Skid in, play, start at the spell, cheer, run off.
    std::vector<platform::Keyframe> xs = {{0, -11}, {llega - 0.9f, -11}, {llega, x + 0.3f}, {llega + 0.3f, x},
                                          {26.2f, x}, {27.6f, x + 16}};
    // The hero's keys replace the common ones, adding a flight to x = -1.2 between 17.5 and 18.6
    // seconds and a return from 22.8 to 23.6. The height keys below use the same four times.
    if (k == 0) xs = {{0, -11}, {llega - 0.9f, -11}, {llega, x + 0.3f}, {llega + 0.3f, x}, {17.5f, x}, {18.6f, 1.2f - 2.4f},
                      {22.8f, 1.2f - 2.4f}, {23.6f, x}, {26.2f, x}, {27.6f, x + 16}};
    f->Track(o, AnimatedProperty::PositionX, AnimationCurve(xs));
    std::vector<platform::Keyframe> ys = {{0, kSuelo}};
    // Hops while playing, each 0.7 seconds long with 0.2 on the ground, and each character 0.15
    // later than the one before. The last ends by 9.1 seconds, well before the start at 12, so the
    // keys stay in time order.
    for (float t = 4.5f + 0.15f * static_cast<float>(k); t < 8.5f; t += 0.9f) {
      ys.push_back({t, kSuelo});
      ys.push_back({t + 0.35f, kSuelo + 0.9f});
      ys.push_back({t + 0.7f, kSuelo});
    }
    ys.push_back({12.0f, kSuelo});
    ys.push_back({12.2f, kSuelo + 0.4f});
    ys.push_back({12.4f, kSuelo});
    // Up to the catching point and down again. The landing at 23.6 leaves time before the cheering
    // begins at 24.
    if (k == 0) {
      ys.push_back({17.5f, kSuelo});
      ys.push_back({18.6f, 1.2f});
      ys.push_back({22.8f, 1.2f});
      ys.push_back({23.6f, kSuelo});
    }
    // Three cheering hops each. The hero's last one ends at 26.2, just as the run begins; the
    // others, starting later, are still in the air when they set off.
    for (float t = 24.0f + 0.12f * static_cast<float>(k); t < 26.0f; t += 0.8f) {
      ys.push_back({t, kSuelo});
      ys.push_back({t + 0.3f, kSuelo + 1.1f});
      ys.push_back({t + 0.6f, kSuelo});
    }
    f->Track(o, AnimatedProperty::PositionY, AnimationCurve(ys));
    // A shiver while the spell passes.
    f->Track(o, AnimatedProperty::RotationZ,
             AnimationCurve({{11.5f, 0}, {11.8f, 8}, {12.1f, -8}, {12.4f, 8}, {12.7f, -8}, {13.0f, 0}}));
    // One sound for each arrival, at the moment the character reaches its overshoot.
    f->Event(llega, "SonarEntrada");
  }
  // The standing and flying pictures swap at take-off and landing. The two tracks share their
  // times so that exactly one picture shows.
  f->Track("Personaje0/Pie", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {17.5f, 0}, {23.6f, 1}}))
      .Track("Personaje0/Vuelo", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {17.5f, 1}, {23.6f, 0}}))
      .Event(26.3f, "SonarSalida");
  c->AddState("Familia", f);
  return c;
}

// Makes a named child with a uniform scale and a picture, and returns it so that the caller can
// hang more under it, as the storm cloud does with its sparks.
Object& Fondo(Object& padre, const std::string& nombre, const std::string& picture, Vector3 pos, float escala,
              const std::string& capa, int orden) {
  Object& o = Hijo(padre, nombre, pos);
  o.transform().SetLocalScale({escala, escala, 1});
  Dibujo(o, picture, capa, orden);
  return o;
}

}  // namespace

void CinematicaSceneBuilder::Build(platform::Scene& scene) {
  Object& raiz = scene.CreateObject("CinematicaManager");
  raiz.AddComponent<platform::Animator>(ControladorPelicula());
  raiz.AddComponent<CinematicaManager>();

  Object& camara = CamaraPrincipal(scene, Palette::Sky(1)).gameObject();
  auto& fundido = camara.AddComponent<Fundido>();
  fundido.FadeColor = Palette::FadeBlack;

  // Home: a morning meadow.
  // The camera clears to the morning sky.
  Fondo(raiz, "Nube1", "gameplay/fondos/nube-1", {-7, 3.4f, 9}, 1.2f, "Background", 2);
  Fondo(raiz, "Nube2", "gameplay/fondos/nube-2", {3, 2.6f, 9}, 1.0f, "Background", 2);
  Fondo(raiz, "Colinas", "gameplay/fondos/medio-1", {0, -2.3f, 8}, 1.2f, "Middle", 0);
  Fondo(raiz, "Suelo", "gameplay/fondos/suelo-1", {0, -4.3f, 7}, 1.2f, "Middle", 2);

  // The witches, each under her cage once the spell falls.
  Object& brujas = Hijo(raiz, "Brujas");
  for (int k = 0; k < 6; ++k) {
    Object& b = Hijo(brujas, "Bruja" + std::to_string(k + 1), PosBruja(k));
    Object& dibujo = Hijo(b, "Dibujo");
    dibujo.transform().SetLocalScale({0.55f, 0.55f, 1});
    Dibujo(dibujo, "gameplay/bruja-buena", "Game", 10, Palette::Game(kColorBruja[k]));
    Object& j = Hijo(b, "Jaula", {0, 6, -0.1f});
    j.transform().SetLocalScale({0.62f, 0.62f, 1});
    Dibujo(j, "inicio/jaula", "Game", 12);
    j.SetActive(false);
    if (k == 0) {
      Object& chispas = Hijo(b, "Chispas", {0, 0.4f, -0.2f});
      Emisor(chispas, "gameplay/fx/chispa", particulas::ChispasBruja(), "FX");
      chispas.SetActive(false);
    }
  }

  // The family.
  Object& familia = Hijo(raiz, "Familia");
  familia.AddComponent<platform::Animator>(ControladorFamilia());
  familia.AddComponent<FamiliaAnimations>();
  const float tam[4] = {1.5f, 1.2f, 1.55f, 1.6f};
  for (int k = 0; k < 4; ++k) {
    Object& pj = Hijo(familia, "Personaje" + std::to_string(k), {-11, kSuelo, -0.1f * static_cast<float>(k)});
    pj.transform().SetLocalScale({tam[k], tam[k], 1});
    const std::string n = std::to_string(k);
    if (k == 0) {
      Dibujo(Hijo(pj, "Pie"), "gameplay/heroe-0-aterrizar", "Game", 20);
      Object& vuelo = Hijo(pj, "Vuelo");
      Dibujo(vuelo, "gameplay/heroe-0-volar-1", "Game", 20);
      vuelo.SetActive(false);
    } else {
      Dibujo(pj, "gameplay/heroe-" + n + "-aterrizar", "Game", 16 - k);
    }
  }

  // The shapes the hero catches.
  Object& formas = Hijo(raiz, "Formas");
  const char* picturas[3] = {"formas/circulo", "formas/cuadrado", "formas/triangulo"};
  for (int i = 0; i < 3; ++i) {
    Object& f = Hijo(formas, "Forma" + std::to_string(i), {8, 0, -0.5f});
    f.transform().SetLocalScale({0.55f, 0.55f, 1});
    Dibujo(f, picturas[i], "FX", 30, Palette::Game(i));
    f.SetActive(false);
  }

  // The spell: a darker sky, its cloud and the sparks it throws.
  Object& oscuridad = Hijo(raiz, "Oscuridad", {0, 0, 1});
  oscuridad.transform().SetLocalScale({10, 5, 1});  // 40 x 20 units: any screen from 4:3 to 21:9
  Dibujo(oscuridad, "gameplay/pantallas/velo", "Game", 5, Color(0.35f, 0.1f, 0.55f, 0));
  Object& nube = Fondo(raiz, "NubeHechizo", "inicio/nube-hechizo", {13, 3.1f, -1}, 0.9f, "FX", 10);
  Object& hechizo = Hijo(nube, "Hechizo", {-0.2f, -1.2f, 0});
  Emisor(hechizo, "gameplay/fx/chispa", particulas::Hechizo(), "FX");
  hechizo.SetActive(false);

  // Skip, in the top right corner within what a 4:3 screen shows.
  Object& saltar = Hijo(raiz, "BotonCinematicaSkip", {5.6f, 3.9f, -2});
  Caja(saltar, {1.4f, 1.4f}, 5);
  Dibujo(saltar, "inicio/boton-saltar", "UI", 10);
  saltar.AddComponent<BotonCinematicaSkip>();
  // The word on a white label, readable over the sky and the storm alike.
  Object& etiqueta = Hijo(saltar, "Etiqueta", {0, -1.0f, 0.1f});
  // Wide enough for the longest word ("Überspringen") and high enough for the taller line of the
  // Chinese, Japanese and Korean fonts, which keep within it.
  etiqueta.transform().SetLocalScale({0.85f, 0.36f, 1});
  Dibujo(etiqueta, "inicio/visor", "UI", 10);
  Object& texto = Hijo(saltar, "Texto", {0, -1.0f, 0});
  Texto(texto, "Saltar", 0.38f, Palette::TextDark, "UI", 11);
  texto.AddComponent<Localizator>();
  texto.AddComponent<TextoAjustado>().AnchoMaximo = 2.3f;
}

}  // namespace kelvora
