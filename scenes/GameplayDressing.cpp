// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/GameplayDressing.h"

#include <string>

#include "core/Personajes.h"
#include "gameplay/AlinearHUD.h"
#include "gameplay/AyudaGameplay.h"
#include "gameplay/BackgroundMovement.h"
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "gameplay/CapaFX.h"
#include "gameplay/ControlKobyUI.h"
#include "gameplay/ControlRayUI.h"
#include "gameplay/ControlRiloUI.h"
#include "gameplay/GlobosManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/animation_halo.h"
#include "gameplay/mov_nubes.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/templates/FinNivel.h"
#include "scenes/templates/Globos.h"
#include "scenes/templates/Heroes.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::dressing {

using namespace plantillas;

namespace {

constexpr float kAnchoTira = 20.f;  // every scenery strip is drawn 20 units wide

platform::ParticleEffect& Celebracion(Object& padre, Color color) {
  return Emisor(Hijo(padre, "Celebracion"), "gameplay/fx/chispa", particulas::CelebracionHUD(color), "HUD", 12);
}

// Three copies of a strip side by side, scrolling at the level's speed ÷ `parallax`: enough to
// cover the widest view (21:9, 23.3 units) at every moment of the wrap.
std::array<Object*, 3> Tira(Object& fondo, const std::string& nombre, const std::string& picture, float y,
                            const std::string& capa, int orden, float parallax) {
  std::array<Object*, 3> copias{};
  for (int k = 0; k < 3; ++k) {
    Object& tira = Hijo(fondo, nombre + std::to_string(k), {kAnchoTira * static_cast<float>(k), y, 0});
    Dibujo(tira, picture, capa, orden);
    auto& mov = tira.AddComponent<BackgroundMovement>();
    mov.Parallax = parallax;
    mov.ElementosGrupo = 3;
    copias[static_cast<std::size_t>(k)] = &tira;
  }
  return copias;
}

void Nube(Object& fondo, int n, platform::Vector3 pos, float velocidad, float alfa) {
  Object& nube = Hijo(fondo, "Nube" + std::to_string(n), pos);
  Dibujo(nube, "gameplay/fondos/nube-" + std::to_string((n - 1) % 3 + 1), "Background", 1, Color(1, 1, 1, alfa));
  nube.AddComponent<mov_nubes>()._velocidad = velocidad;
}

}  // namespace

void Capas() {
  platform::Physics2D::SetLayerCollision(kCapaCartel, kCapaJugador, true);
  for (int a = 0; a < 32; ++a) platform::Physics2D::SetLayerCollision(kCapaGlobos, a, false);
}

std::vector<TirasFondo> FondosBruja(Scene& scene, LevelManagerDef& lm) {
  std::vector<TirasFondo> tiras;
  for (int w = 1; w <= 6; ++w) {
    const std::string n = std::to_string(w);
    Object& fondo = scene.CreateObject("FondoBruja" + n);
    // Far hills crawl, bushes and trees drift, the ground runs with the pieces.
    TirasFondo& t = tiras.emplace_back();
    t.lejos = Tira(fondo, "Lejos", "gameplay/fondos/lejos-" + n, kSuelo + 2.f, "Background", 2, 6);
    t.medio = Tira(fondo, "Medio", "gameplay/fondos/medio-" + n, kSuelo + 1.5f, "Background", 4, 2.5f);
    // The ground reaches down past the bottom of a 4:3 view.
    Tira(fondo, "Suelo", "gameplay/fondos/suelo-" + n, -5.4f, "Middle", 0, 1);
    // Clouds start right of the middle (their wrap limit lies far left, past the screen) and
    // come back once no camera sees them.
    Nube(fondo, 1, {1.5f, 3.1f, 0}, 0.45f, 0.95f);
    Nube(fondo, 2, {6.5f, 2.3f, 0}, 0.7f, 0.85f);
    Nube(fondo, 3, {11.f, 3.5f, 0}, 0.35f, 0.9f);
    Nube(fondo, 4, {15.f, 1.9f, 0}, 0.6f, 0.8f);
    fondo.SetActive(false);
    lm.FondosBruja.emplace_back(&fondo);
  }
  return tiras;
}

Caldero CrearCaldero(Object& hud, float x, float y) {
  // Two fills: behind, the running total; in front, what the witch held before the level.
  Object& caldero = Hijo(hud, "Caldero", {x, y, 0});
  caldero.transform().SetLocalScale({0.8f, 0.8f, 1});
  Dibujo(caldero, "gameplay/hud/caldero", "HUD", 1);
  BarraProgreso* barras[3] = {};
  for (int i : {2, 1}) {
    const std::string sufijo = i == 2 ? "2" : "";
    // The fill's window is centred 0.2 below the pot's centre and 1.1 tall.
    Object& pivote = Hijo(caldero, "BarraProgreso" + sufijo + "Pivot", {0, -0.2f - 0.55f, 0});
    Object& barra = Hijo(pivote, "Barra" + sufijo, {0, 0.55f, 0});
    Dibujo(barra, "gameplay/hud/caldero-relleno", "HUD", 0, i == 2 ? Color::White() : Color(0.55f, 0.72f, 0.55f, 1));
    auto& bp = pivote.AddComponent<BarraProgreso>();
    bp.Barra = &barra;
    bp.OrderInLayer = i == 2 ? 2 : 3;
    bp.VelocidadCrecimiento = 0.3f;
    if (i == 2) bp.Celebracion = &Celebracion(caldero, Palette::Game(3));
    barras[i] = &bp;
  }
  return {*barras[1], *barras[2]};
}

void Vida(Object& hud, float x, float y) {
  // The portrait is its own round badge, so it hides whole with the life bar.
  Dibujo(Hijo(hud, "PersonajeVida", {x - 2.25f, y, 0}), "", "HUD", 3);
  Object& marco = Hijo(hud, "MarcoVida", {x, y, 0});
  Object& vacia = Hijo(marco, "BarraVacia");
  vacia.transform().SetLocalScale({0.75f, 1, 1});
  Dibujo(vacia, "gameplay/hud/barra-vacia", "HUD", 1);
  // The pivot sits at the fill's left end, so the fill shrinks towards the portrait.
  const float mitad = 3.8f * 0.75f * 0.5f;
  Object& pivote = Hijo(marco, "BarraVidaPivot", {-mitad, 0, 0});
  Object& verde = Hijo(pivote, "BarraVerde", {mitad, 0, 0});
  verde.transform().SetLocalScale({0.75f, 1, 1});
  Dibujo(verde, "gameplay/hud/barra-verde", "HUD", 2);
  auto& vida = pivote.AddComponent<BarraProgresoVida>();
  vida.BarraVerde = &verde;
  vida.MaterialBarraVerde = "gameplay/hud/barra-verde";
  vida.MaterialBarraNaranja = "gameplay/hud/barra-naranja";
  vida.MaterialBarraRoja = "gameplay/hud/barra-roja";
  vida.OrderInLayer = 2;
  vida.VelocidadCrecimiento = 0.6f;
  vida.Celebracion = &Celebracion(marco, Palette::Game(0));
}

void ContadorBonus(Object& hud, float x, float y) {
  Object& contador = Hijo(hud, "ContadorBonus", {x, y, 0});
  contador.transform().SetLocalScale({0.8f, 0.8f, 1});
  Dibujo(contador, "gameplay/hud/contador-bonus", "HUD", 5).SetEnabled(false);
  auto& bonus = contador.AddComponent<BonusCounter>();
  for (int i = 0; i < 5; ++i) {
    const float sx = -2.2f + 1.1f * static_cast<float>(i);
    Object& slot = Hijo(contador, "Hueco" + std::to_string(i), {sx, 0, 0});
    slot.transform().SetLocalScale({0.62f, 0.62f, 1});
    FormaBonus f;
    f.Hueco = &Dibujo(slot, "", "HUD", 6, Color(1, 1, 1, 0.4f));
    f.Hueco->SetEnabled(false);
    f.Forma = &Dibujo(Hijo(slot, "Forma"), "", "HUD", 7);
    f.Forma->SetEnabled(false);
    // Any colour: the ring shows round the black shape, behind it, so a filled slot shows its shape.
    f.Multicolor = &Dibujo(Hijo(slot, "Multicolor"), "gameplay/multicolor", "HUD", 6);
    f.Multicolor->SetEnabled(false);
    // The flying copies sit in front of the whole HUD while they travel to the star frame.
    Object& vuelo = Hijo(contador, "Vuelo" + std::to_string(i), {sx, 0, 0});
    vuelo.transform().SetLocalScale({0.62f, 0.62f, 1});
    f.FormaFX = &Dibujo(vuelo, "", "HUD", 15);
    f.FormaFX->SetEnabled(false);
    f.MulticolorFX = &Dibujo(Hijo(vuelo, "MulticolorFX"), "gameplay/multicolor", "HUD", 14);
    f.MulticolorFX->SetEnabled(false);
    Object& fxObj = Hijo(slot, "FX");
    auto& fx = Emisor(fxObj, "gameplay/fx/chispa", particulas::Bonus());
    auto& capa = fxObj.AddComponent<CapaFX>();
    capa.NombreDeCapa = "HUD";
    capa.OrdenEnCapa = 14;
    f.FX = &fx;
    bonus.FormasBonus.push_back(f);
  }
}

void Ayuda(Scene& scene) {
  Object& ayuda = scene.CreateObject("Ayuda");
  ayuda.transform().SetPosition({kHeroeX + 1.6f, 0, 0});
  Dibujo(ayuda, "gameplay/hud/ayuda", "FX", 5, Color(1, 1, 1, 0));
  ayuda.AddComponent<AyudaGameplay>().MascaraFormas = 1 << kCapaBuena;
}

void Medidores(Scene& scene, const std::vector<Object*>& heroes) {
  // The track is 6 units tall (local -3..3): from the ground up to the hero's ceiling, held at the
  // left edge behind the hero, clear of the pieces coming in from the right and of the HUD band.
  Object& medidores = scene.CreateObject("Medidores");
  const float alto = kTechoJuego - kSuelo - 0.3f;
  const float centro = (kTechoJuego + kSuelo) / 2;
  for (int p = 0; p < 4; ++p) {
    Object& m = Hijo(medidores, "Medidor" + std::to_string(p), {0, centro, 0});
    m.transform().SetLocalScale({0.8f, alto / 6.f, 1});
    auto& alinear = m.AddComponent<AlinearHUD>();
    alinear.Izquierda = true;
    alinear.Distancia = 0.45f;
    Dibujo(Hijo(m, "Pista"), "gameplay/hud/medidor-altura", "HUD", 1, Color(1, 1, 1, 0.75f));
    Object* heroe = p < static_cast<int>(heroes.size()) ? heroes[static_cast<std::size_t>(p)] : nullptr;
    if (p != 2) {
      // A fill from the bottom (the hero, the father) or from the top (the little one, whose
      // gauge runs down).
      const bool baja = p == 1;
      Object& pivote = Hijo(m, "Fondo", {0, baja ? 3.f : -3.f, 0});
      Object& relleno = Hijo(pivote, "Relleno", {0, baja ? -0.5f : 0.5f, 0});
      relleno.transform().SetLocalScale({0.6f, 1.f / 6.f, 1});
      const int color = p == 0 ? 3 : p == 1 ? 5 : 1;
      Dibujo(relleno, "gameplay/hud/medidor-altura", "HUD", 2, Palette::Game(color).WithAlpha(0.85f));
      if (!baja) {
        auto& c = m.AddComponent<ControlKobyUI>();
        c._personaje = p == 0 ? kPersonajeHeroe : kPersonajePadre;
        c._character = heroe;
        c._fondoSlider = &pivote;
        c._min = 0.05f, c._max = 6, c._offset = -kSuelo;
      } else {
        auto& c = m.AddComponent<ControlRayUI>();
        c._personaje = kPersonajePequenno;
        c._character = heroe;
        c._fondoSlider = &pivote;
        c._min = 0.05f, c._max = 6, c._offset = 0.5f;
      }
    } else {
      // The mother's pointer stands right of the track and points at it.
      Object& marca = Hijo(m, "Marca", {0.55f, 0, 0});
      marca.transform().SetLocalScale({1, 6.f / alto * 0.8f, 1});
      Dibujo(marca, "gameplay/hud/medidor-marca", "HUD", 3);
      auto& c = m.AddComponent<ControlRiloUI>();
      c._personaje = kPersonajeMadre;
      c._character = heroe;
      c._slider = &marca;
      c._minY = kSuelo + 0.15f, c._maxY = kTechoJuego - 0.15f, c._offsetY = 0;
    }
  }
}

void Globos(Scene& scene, LevelManagerDef& lm) {
  Object& globos = scene.CreateObject("Globos");
  // Off before the manager is added: the shower starts the first time the object is switched on.
  globos.SetActive(false);
  globos.transform().SetPosition({0, -12, 0});
  auto& gm = globos.AddComponent<GlobosManager>();
  gm.PlantillasGlobo = {Globo(0), Globo(1)};
  gm.numberOfObjects = 21;
  gm.ColoresGlobos = {Palette::Game(0), Palette::Game(3), Palette::Game(2), Palette::Game(5), Palette::Game(6)};
  // 1.1 to 1.8 units across: at least 4.5 % of the widest screen; clear of the end screens'
  // buttons (within 1.9 of the middle). The level end panel is drawn over them.
  gm.EscalaGlobos = 2.2f;
  gm.AnchoLibre = 2.1f;
  lm.Globos = &globos;
}

void HaloFin(Object& pantallaFin) {
  Object& halo = Hijo(pantallaFin, "Halo", {0, 1.6f, 0.05f});
  halo.transform().SetLocalScale({1.6f, 1.6f, 1});
  Dibujo(halo, "gameplay/fx/halo", "UI", 0, Color(1, 1, 1, 0.9f));
  halo.AddComponent<animation_halo>().speedRotate = 25;
}

}  // namespace kelvora::dressing
