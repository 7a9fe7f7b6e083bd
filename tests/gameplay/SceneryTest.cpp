// SPDX-License-Identifier: GPL-3.0-or-later
// The scenery's small components: strips that wrap, clouds, the halo, orbits, side alignment,
// drawing-order changes, particle layers and the height gauges.
#include <cmath>

#include "gameplay/AlinearHUD.h"
#include "gameplay/BackgroundMovement.h"
#include "gameplay/CambioCapa.h"
#include "gameplay/CapaFX.h"
#include "gameplay/ControlKobyUI.h"
#include "gameplay/ControlRayUI.h"
#include "gameplay/Parallax.h"
#include "gameplay/RotateAround.h"
#include "gameplay/animation_halo.h"
#include "gameplay/mov_nubes.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gameplay/GameplayFixture.h"
#include "tests/gameplay/MiniScene.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::SpriteRenderer;
using platform::Vector3;

// Scene with a camera and whatever the test adds. Its Montar hides the base one, which is why the
// call inside is qualified. The base runs one frame before returning, so tests see their objects
// already one step on.
class Escenario : public MiniScene {
protected:
  // The scene owns the object and the pointer is only borrowed. escena_ has to be set, so this is
  // for use inside the construir function or after Montar.
  Object* Con(const char* nombre, Vector3 pos) {
    Object* o = &escena_->CreateObject(nombre);
    o->transform().SetPosition(pos);
    return o;
  }
  void Montar(std::function<void()> construir) {
    MiniScene::Montar([this, construir](platform::Scene& s) {
      escena_ = &s;
      Object& cam = s.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetPosition({0, 0, -10});
      // Size 5 is half the view's height: at 1920x1080 the view reaches 5 up and down and 5 × 16/9
      // = 8.8889 to each side.
      cam.AddComponent<platform::Camera>().SetOrthographicSize(5);
      construir();
    });
  }
  platform::Scene* escena_ = nullptr;
};

TEST_F(Escenario, AStripPastItsLeftLimitJumpsOneGroupLengthRightInTheSameFrame) {
  Object* tira = nullptr;
  Object* otra = nullptr;
  Montar([&] {
    // 20 units wide, two side by side: the limit is at −20.
    tira = Con("Tira", {-20.01f + 3.f / 60.f, -4.2f, 0});
    tira->AddComponent<SpriteRenderer>().SetPicture("gameplay/fondos/suelo-1");
    tira->AddComponent<BackgroundMovement>();
    otra = Con("Lenta", {0, 0, 0});
    otra->AddComponent<SpriteRenderer>().SetPicture("gameplay/fondos/lejos-1");
    // Parallax divides the speed, so this strip goes at 3 / 3 = 1 unit per second.
    otra->AddComponent<BackgroundMovement>().Parallax = 3;
  });
  // The first frame moved it 3/60 left, to −20.01: over the limit, so it is a pair-length on.
  EXPECT_NEAR(tira->transform().position().x, -20.01f + 40, 1e-3f);
  Segundos(1);
  // Montar's first frame plus the 60 of Segundos(1) make 61 steps, hence −61/60 = −1.0167 and not
  // −1.
  EXPECT_NEAR(otra->transform().position().x, -(1 + 1.f / 60.f), 0.02f) << "3 per second ÷ 3";
}

TEST_F(Escenario, CloudsDriftLeftAndOneStartingAtZeroWrapsAtOnce) {
  Object* cero = nullptr;
  Object* dos = nullptr;
  Montar([&] {
    cero = Con("Cero", {0, 3, 0});
    // This cloud has no SpriteRenderer, so the component must also work without a picture.
    cero->AddComponent<mov_nubes>();
    dos = Con("Dos", {2, 3, 0});
    dos->AddComponent<SpriteRenderer>().SetPicture("gameplay/fondos/nube-1");
    dos->AddComponent<mov_nubes>();
  });
  Segundos(1);
  EXPECT_FLOAT_EQ(cero->transform().position().x, 0);
  // 61 steps at 1.3 units per second take it from 2 to about 0.678.
  EXPECT_NEAR(dos->transform().position().x, 2 - 1.3f * (1 + 1.f / 60.f), 0.02f);
  // Out of every camera's sight it goes back to where it started.
  dos->transform().SetPosition({-30, 3, 0});
  Pasos(2);
  // The tolerance leaves room for drift after the return: two steps of 1.3/60 come to about 0.043.
  EXPECT_NEAR(dos->transform().position().x, 2, 0.05f);
}

TEST_F(Escenario, HaloTurnsClockwiseAndAnOrbitCirclesWithoutSpinning) {
  Object* halo = nullptr;
  Object* satelite = nullptr;
  Montar([&] {
    halo = Con("Halo", {0, 0, 0});
    halo->AddComponent<animation_halo>();
    Object* centro = Con("Centro", {1, 1, 0});
    satelite = Con("Satelite", {3, 1, 0});
    // Starting at 30 degrees makes the final check for 0 meaningful: the orbit has to set the
    // rotation upright, and merely leaving it alone would fail.
    satelite->transform().SetRotation(30);
    auto& r = satelite->AddComponent<RotateAround>();
    r.rotateAroundThis = centro;
    r.m_rotationSpeed = 2;
  });
  Segundos(0.9f);  // 45 steps of 0.02 s (and the first frame's)
  EXPECT_LT(halo->transform().rotation(), -5.f);
  // The satellite starts straight to the right of the centre at distance 2, so a clockwise path
  // first takes it below y = 1. The distance alone would be the same in either direction.
  const Vector3 p = satelite->transform().position();
  EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 2, 1e-3f) << "stays on its circle";
  EXPECT_LT(p.y, 1) << "clockwise goes down first";
  EXPECT_FLOAT_EQ(satelite->transform().rotation(), 0);
}

TEST_F(Escenario, SideAlignmentKeepsItsDistanceFromTheEdgesOfEveryScreenShape) {
  Object* izq = nullptr;
  Object* der = nullptr;
  Object* arriba = nullptr;
  Object* velo = nullptr;
  // The size is fixed before the scene is built, so its first frame does not depend on a size left
  // by something else.
  platform::Input::SetScreenSize(1920, 1080);
  Montar([&] {
    izq = Con("Izq", {0, 4, 0});
    izq->AddComponent<AlinearHUD>().Distancia = 0.8f;
    der = Con("Der", {0, 2, 0});
    auto& a = der->AddComponent<AlinearHUD>();
    a.Izquierda = false;
    a.Distancia = 1.5f;
    arriba = Con("Arriba", {3, 0, 0});
    auto& t = arriba->AddComponent<AlinearHUD>();
    t.Horizontal = false;
    t.Arriba = true;
    t.DistanciaArriba = 0.8f;
    Object* panel = Con("Panel", {1, 1, 0});
    // The veil hangs under a panel that is both scaled to half and moved to (1, 1), so it must
    // undo its parent's scale and position to cover the view.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    velo = Con("Velo", {});
    velo->transform().SetParent(&panel->transform());
    auto& c = velo->AddComponent<CubrirVista>();
    c.Tamanno = {4, 4};
    c.Margen = 0;
  });
  // Half the view in world units for each screen. 16:9 gives 5 × 16/9 = 8.8889 by 5; 4:3 keeps
  // that width and grows to 8.8889 × 3/4 = 6.6667; 2520x1080 keeps the height and widens to 5 ×
  // 2520/1080 = 11.6667.
  struct Pantalla {
    float w, h, mitadAncho, mitadAlto;
  };
  // 16:9, 4:3 (taller, not narrower: the sides stay), 21:9 (wider).
  for (Pantalla p : {Pantalla{1920, 1080, 8.8889f, 5}, Pantalla{1024, 768, 8.8889f, 6.6667f},
                     Pantalla{2520, 1080, 11.6667f, 5}}) {
    // The size changes while the scene runs and a single step follows, so alignment done just once
    // at the start would fail from the second shape on.
    platform::Input::SetScreenSize(p.w, p.h);
    Pasos(1);
    EXPECT_NEAR(izq->transform().position().x, -(p.mitadAncho - 0.8f), 1e-3f) << p.w << "x" << p.h;
    EXPECT_NEAR(der->transform().position().x, p.mitadAncho - 1.5f, 1e-3f) << p.w << "x" << p.h;
    EXPECT_FLOAT_EQ(der->transform().position().y, 2) << "y stays unless asked";
    EXPECT_NEAR(arriba->transform().position().y, p.mitadAlto - 0.8f, 1e-3f) << p.w << "x" << p.h;
    EXPECT_FLOAT_EQ(arriba->transform().position().x, 3) << "x stays unless asked";
    // The veil under a half-size panel still covers the whole view.
    const Vector3 s = velo->transform().lossyScale();
    // Tamanno is 4, so the world scale times 4 is the covered width: at 16:9 it must be 17.7778, a
    // world scale of 4.4444 and a local one of 8.8889 under the half-size panel.
    EXPECT_NEAR(s.x * 4, 2 * p.mitadAncho, 1e-3f) << p.w << "x" << p.h;
    EXPECT_NEAR(s.y * 4, 2 * p.mitadAlto, 1e-3f) << p.w << "x" << p.h;
    // Centred on the camera and not on the panel, which stands at x = 1.
    EXPECT_NEAR(velo->transform().position().x, 0, 1e-4f);
  }
}

TEST_F(Escenario, LayerChangesKeepTheRelativeOrderAndASecondEqualChangeDoesNothing) {
  Object* p = nullptr;
  Object* fx = nullptr;
  Montar([&] {
    p = Con("Personaje", {});
    // Body 10 and wing 12 are two apart. Moving the body to 40 must take the wing to 42.
    p->AddComponent<SpriteRenderer>().SetSortingOrder(10);
    Object* h = Con("Ala", {});
    h->transform().SetParent(&p->transform());
    h->AddComponent<SpriteRenderer>().SetSortingOrder(12);
    p->AddComponent<CambioCapa>();
    fx = Con("Fx", {});
    fx->AddComponent<platform::ParticleEffect>();
    auto& c = fx->AddComponent<CapaFX>();
    c.NombreDeCapa = "HUD";
    c.OrdenEnCapa = 7;
  });
  auto* cambio = p->GetComponent<CambioCapa>();
  cambio->CambiarCapa(40);
  // Adding the same shift of 30 again would give 70 and 72, which the checks below would catch.
  cambio->CambiarCapa(40);
  EXPECT_EQ(p->GetComponent<SpriteRenderer>()->sortingOrder(), 40);
  EXPECT_EQ(p->transform().Find("Ala")->gameObject().GetComponent<SpriteRenderer>()->sortingOrder(), 42);
  EXPECT_EQ(fx->GetComponent<platform::ParticleEffect>()->sortingOrder(), 7);
  // Without a music manager the sounds are silent, not a crash.
  cambio->SonarEntrada();
  cambio->SonarSalida();
}

TEST_F(Escenario, ParallaxMovesEachLayerByItsShare) {
  Object* a = nullptr;
  Object* b = nullptr;
  Parallax* par = nullptr;
  Montar([&] {
    a = Con("A", {0, 0, 0});
    b = Con("B", {1, 0, 0});
    par = &Con("Parallax", {})->AddComponent<Parallax>();
    // A layer moves by the displacement times its share: with (4, −2), A goes to x = 4 and B to 1
    // + 4 × 0.25 = 2 and y = −2 × 0.25 = −0.5.
    par->ParallaxLayers = {{a, 1}, {b, 0.25f}};
  });
  par->MoveLayers({4, -2, 0});
  EXPECT_FLOAT_EQ(a->transform().position().x, 4);
  EXPECT_FLOAT_EQ(b->transform().position().x, 2);
  EXPECT_FLOAT_EQ(b->transform().position().y, -0.5f);
}

// ---------------------------------------------------------------- gauges in the level scene

class Medidores : public GameplayTest {};

TEST_F(Medidores, OnlyThePlayedCharactersGaugeShowsAndItFollowsTheHero) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200, 0, 1);
  // The other characters' gauges are inactive, so they are looked up with the search that includes
  // inactive objects.
  EXPECT_FALSE(Object::FindIncludingInactive("Medidor0")->activeInHierarchy());
  EXPECT_FALSE(Object::FindIncludingInactive("Medidor2")->activeInHierarchy());
  Object* m = Object::Find("Medidor1");
  ASSERT_NE(m, nullptr);
  auto* ray = m->GetComponent<ControlRayUI>();
  Pasos(1);
  // The height is read after the step, so the hero and the gauge are compared in the same frame.
  const float y = Heroe()->transform().position().y;
  // The little one's gauge runs the other way: highest on the ground.
  EXPECT_NEAR(ray->_fondoSlider->transform().localScale().y, std::clamp(ray->_max - y - ray->_offset, ray->_min, ray->_max), 1e-4f);
  // At height 10 the formula falls below _min, so the gauge must stop exactly there.
  Heroe()->transform().SetPosition({-6, 10, 0});
  Pasos(1);
  EXPECT_FLOAT_EQ(ray->_fondoSlider->transform().localScale().y, ray->_min);
}

class FondosDelNivel : public GameplayTest {};

TEST_F(FondosDelNivel, TheCameraZoomCarriesTheSkyWholeAndEveryWitchsFarStripsPartOfTheWay) {
  Jugar({Entrada("Igual", "Igual", 1, 1)}, 200);
  Object* camara = Object::Find("Main Camera");
  ASSERT_NE(camara, nullptr);
  auto* parallax = camara->GetComponent<Parallax>();
  ASSERT_NE(parallax, nullptr);
  std::vector<std::pair<Object*, Vector3>> antes;
  // Six witches with two kinds of strip and three copies of each make 36 strips, taken from active
  // and inactive backgrounds alike.
  for (int w = 1; w <= 6; ++w)
    for (const char* tira : {"Lejos", "Medio"})
      for (int k = 0; k < 3; ++k) {
        Object* fondo = Object::FindIncludingInactive("FondoBruja" + std::to_string(w));
        ASSERT_NE(fondo, nullptr);
        platform::Transform* t = fondo->transform().Find(tira + std::to_string(k));
        ASSERT_NE(t, nullptr);
        antes.emplace_back(&t->gameObject(), t->position());
      }
  Object* cielo = Object::Find("Cielo");
  ASSERT_NE(cielo, nullptr);
  const Vector3 cieloAntes = cielo->transform().position();
  // No engine step runs between reading the positions and this call, so the strips' own scrolling
  // cannot blur the result. For a move of 2 the sky goes the full 2, the Lejos strips 1.4 (share
  // 0.7) and the Medio strips 0.8 (share 0.4).
  parallax->MoveLayers({2, 0, 0});
  EXPECT_FLOAT_EQ(cielo->transform().position().x, cieloAntes.x + 2);
  for (const auto& [tira, pos] : antes) {
    // Searching backwards from position 0 matches just the beginning of the name, so Lejos0 to
    // Lejos2 pass and the Medio strips do not.
    const bool lejos = tira->name().rfind("Lejos", 0) == 0;
    EXPECT_NEAR(tira->transform().position().x, pos.x + (lejos ? 1.4f : 0.8f), 1e-4f)
        << tira->transform().parent()->gameObject().name() << "/" << tira->name();
  }
}

}  // namespace
}  // namespace kelvora::testing
