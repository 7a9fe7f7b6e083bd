// SPDX-License-Identifier: GPL-3.0-or-later
// The level HUD's gauges on their own: the cauldron bar, the life bar, the bonus counter and the
// help hint, as the level engine and the input controller drive them.
#include <string>

#include "gameplay/AyudaGameplay.h"
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/gameplay/MiniScene.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::ParticleEffect;
using platform::SpriteRenderer;
using platform::Vector3;

// The emission rate is zero, so the effect gives a single burst of five particles, and with
// playOnAwake off it stays still until something starts it. A test can therefore read isEmitting()
// as proof that a bar set it off. The 0.1 second duration lets the emission end while the holder's
// pulse is still running.
platform::ParticleEffect& Rafaga(Object& o) {
  auto& fx = o.AddComponent<ParticleEffect>();
  fx.settings.duration = 0.1f;
  fx.settings.emissionRate = 0;
  fx.settings.burstCount = 5;
  fx.settings.playOnAwake = false;
  return fx;
}

// A holder with a picture, a pivot with the bar component and its fill, the way the scene has it.
class Barras : public MiniScene {
protected:
  // Builds both gauges inside one Montar callback and keeps plain pointers to the parts that the
  // tests read. The scene creates these objects, so the pointers are borrowed and hold good just
  // as long as that scene does.
  void SetUp() override {
    MiniScene::SetUp();
    Montar([this](platform::Scene& s) {
      Object& caldero = s.CreateObject("Caldero");
      caldero_ = &caldero.AddComponent<SpriteRenderer>();
      Object& pivote = s.CreateObject("BarraProgresoPivot");
      pivote.transform().SetParent(&caldero.transform());
      Object& barra = s.CreateObject("Barra");
      barra.transform().SetParent(&pivote.transform());
      // The fill starts switched off, so the cauldron test can show that a call to ActualizaBarra
      // is what makes it visible.
      barra.AddComponent<SpriteRenderer>().SetEnabled(false);
      barra_ = &pivote.AddComponent<BarraProgreso>();
      barra_->Barra = &barra;
      barra_->Celebracion = &Rafaga(caldero);

      Object& retrato = s.CreateObject("PersonajeVida");
      retrato_ = &retrato.AddComponent<SpriteRenderer>();
      // Neither this object nor the portrait is handed to the life bar through a field, yet a
      // later test expects both to be hidden along with it. That test also finds this one by name,
      // so the name has to stay.
      s.CreateObject("BarraVacia").AddComponent<SpriteRenderer>();
      Object& marco = s.CreateObject("MarcoVida");
      Object& pivoteVida = s.CreateObject("BarraVidaPivot");
      pivoteVida.transform().SetParent(&marco.transform());
      Object& verde = s.CreateObject("BarraVerde");
      verde.transform().SetParent(&pivoteVida.transform());
      verde.AddComponent<SpriteRenderer>();
      vida_ = &pivoteVida.AddComponent<BarraProgresoVida>();
      vida_->BarraVerde = &verde;
      // The colour tests put together the expected picture name from "gameplay/hud/barra-" and a
      // colour word, so these three names must keep that form.
      vida_->MaterialBarraVerde = "gameplay/hud/barra-verde";
      vida_->MaterialBarraNaranja = "gameplay/hud/barra-naranja";
      vida_->MaterialBarraRoja = "gameplay/hud/barra-roja";
      vida_->Celebracion = &Rafaga(marco);
    });
  }
  // Looks the fill up through the bar on each call, so it needs SetUp to have run first.
  SpriteRenderer& Relleno() { return *barra_->Barra->GetComponent<SpriteRenderer>(); }
  SpriteRenderer& RellenoVida() { return *vida_->BarraVerde->GetComponent<SpriteRenderer>(); }

  BarraProgreso* barra_ = nullptr;
  BarraProgresoVida* vida_ = nullptr;
  SpriteRenderer* caldero_ = nullptr;
  SpriteRenderer* retrato_ = nullptr;
};

// One row of the colour table: the life passed in, the target expected after clamping, and the
// last word of the expected picture's name.
struct CasoVida {
  float vida;
  float objetivo;
  const char* material;
};

class LifeBarColours : public Barras, public ::testing::WithParamInterface<CasoVida> {};

TEST_P(LifeBarColours, ClampsTheLifeAndPicksTheColourByWhatIsLeft) {
  // No time step follows this call, so the clamped target and the new picture must both be in
  // place when it returns, even though the bar itself is left to move gradually.
  vida_->ActualizaBarra(GetParam().vida, false);
  EXPECT_FLOAT_EQ(vida_->objetivo(), GetParam().objetivo);
  const std::string esperado = std::string("gameplay/hud/barra-") + GetParam().material;
  // Stops the test here if there is no picture, because the next line reads through it.
  ASSERT_TRUE(RellenoVida().picture());
  EXPECT_EQ(RellenoVida().picture()->name(), esperado);
}

INSTANTIATE_TEST_SUITE_P(Limites, LifeBarColours,
                         ::testing::Values(CasoVida{-0.2f, 0, "roja"}, CasoVida{0.25f, 0.25f, "roja"},
                                           CasoVida{0.26f, 0.26f, "naranja"}, CasoVida{0.67f, 0.67f, "naranja"},
                                           CasoVida{0.68f, 0.68f, "verde"}, CasoVida{1.4f, 1, "verde"}));

TEST_F(Barras, TheCauldronBarTargetsAtMostFullAndCropsItsFillAsItGrows) {
  barra_->ActualizaBarra(1.7f, false);
  EXPECT_FLOAT_EQ(barra_->objetivo(), 1);
  EXPECT_TRUE(Relleno().enabled());
  Segundos(1);
  // 0.1 bar lengths a second: a tenth of the way after a second, cropped, not squashed.
  EXPECT_NEAR(barra_->tamActual(), 0.1f, 0.01f);
  // The pivot's height and the share of the texture shown must be the same number. At 0.1 the fill
  // is a tenth as tall and shows a tenth of its picture, so the drawing keeps its proportions.
  EXPECT_NEAR(Relleno().material().mainTextureScale().y, barra_->tamActual(), 1e-5f);
  EXPECT_NEAR(barra_->transform().localScale().y, barra_->tamActual(), 1e-5f);
}

TEST_F(Barras, AnImmediateSetJumpsThereWithoutPulseOrBurst) {
  barra_->ActualizaBarra(0.4f, true);
  // The jump is checked after a single step, far too short for gradual growth to cover 0.4.
  Pasos(1);
  EXPECT_FLOAT_EQ(barra_->tamActual(), 0.4f);
  EXPECT_FLOAT_EQ(Relleno().material().mainTextureScale().y, 0.4f);
  EXPECT_FALSE(barra_->palpitando());
  EXPECT_FALSE(barra_->Celebracion->isEmitting());
  // A holder still at scale 1 confirms from the outside what palpitando() reports: no pulse began.
  EXPECT_FLOAT_EQ(caldero_->transform().localScale().x, 1);
}

// The second change comes at 0.35 seconds, after the first burst has ended but before the first
// pulse has. That window is what lets the test tell a restarted effect from one still running.
TEST_F(Barras, AChangeDuringAPulseMovesTheTargetButStartsNoSecondPulseOrBurst) {
  barra_->ActualizaBarra(0.5f, false);
  EXPECT_TRUE(barra_->Celebracion->isEmitting());
  Segundos(0.25f);
  // At a quarter second the cauldron is at its largest.
  EXPECT_NEAR(caldero_->transform().localScale().x, 1.25f, 0.02f);
  Segundos(0.1f);
  // If the first burst were still emitting here, the same check after the second change would
  // prove nothing.
  ASSERT_FALSE(barra_->Celebracion->isEmitting());
  barra_->ActualizaBarra(0.8f, false);
  EXPECT_FLOAT_EQ(barra_->objetivo(), 0.8f);
  EXPECT_FALSE(barra_->Celebracion->isEmitting());
  // This brings the clock to 0.55 seconds. The first pulse is over by then, while one begun at
  // 0.35 would be just 0.2 seconds old and still swelling the cauldron.
  Segundos(0.2f);
  EXPECT_FALSE(barra_->palpitando());
  EXPECT_FLOAT_EQ(caldero_->transform().localScale().x, 1);
}

TEST_F(Barras, ALossReddensTheHolderHalfwayAtThePeak) {
  // An immediate set starts no pulse, so the drop to 0.3 that follows begins a fresh one and its
  // peak falls a quarter of a second later.
  barra_->ActualizaBarra(0.6f, true);
  barra_->ActualizaBarra(0.3f, false);
  Segundos(0.25f);
  // Red stays at 1 while green falls to about 0.5, which is halfway from white to pure red.
  EXPECT_NEAR(caldero_->color().g, 0.5f, 0.04f);
  EXPECT_FLOAT_EQ(caldero_->color().r, 1);
  // The portrait reddens the same way when life is lost.
  vida_->ActualizaBarra(1, true);
  // Full life is set at once first, so going down to 0.875 counts as a loss, and the portrait is
  // read at the peak of its own pulse.
  vida_->ActualizaBarra(0.875f, false);
  Segundos(0.25f);
  EXPECT_NEAR(retrato_->color().b, 0.5f, 0.04f);
}

// Nothing here calls ActualizaBarra: the bar heads for full by itself once the scene runs. The
// first check allows up to 0.05 because some growth may already have happened during set-up.
TEST_F(Barras, TheLifeBarFillsFromEmptyAtTheStart) {
  EXPECT_LT(vida_->tamActual(), 0.05f);
  // At half a bar per second an empty bar needs 2 seconds to fill, so the 2.1 seconds below leave
  // a small margin.
  vida_->VelocidadCrecimiento = 0.5f;
  Segundos(2.1f);
  EXPECT_FLOAT_EQ(vida_->tamActual(), 1);
  // This bar is cropped along x, where the cauldron's is cropped along y.
  EXPECT_FLOAT_EQ(RellenoVida().material().mainTextureScale().x, 1);
}

TEST_F(Barras, AfterTheBonusHidesItLifeUpdatesChangeTheTargetButNeverShowTheBar) {
  vida_->DesaparecerPorBonus();
  EXPECT_FALSE(RellenoVida().enabled());
  EXPECT_FALSE(retrato_->enabled());
  EXPECT_FALSE(Object::Find("BarraVacia")->GetComponent<SpriteRenderer>()->enabled());
  vida_->ActualizaBarra(0.2f, false);
  // Both kinds of update are tried after the hiding, the gradual one and the immediate one. The
  // target and the green picture still follow the last call, which shows that the updates are
  // handled and just the drawing stays off.
  vida_->ActualizaBarra(1, true);
  EXPECT_FLOAT_EQ(vida_->objetivo(), 1);
  EXPECT_EQ(RellenoVida().picture()->name(), "gameplay/hud/barra-verde");
  EXPECT_FALSE(RellenoVida().enabled());
}

// ---------------------------------------------------------------- bonus counter

class Contador : public MiniScene {
protected:
  // Builds a counter with five slots in a row, each with its shape, its overlay, a flying copy of
  // both and a burst. Aparecer comes after Montar has returned, so the tests start with the
  // counter already on show.
  void SetUp() override {
    MiniScene::SetUp();
    Montar([this](platform::Scene& s) {
      // This is where the completed cycle flies to, and the flight test's bounds on x and y are
      // worked out from it.
      s.CreateObject("MarcoEstrellas").transform().SetPosition({5, 4, 0});
      Object& c = s.CreateObject("ContadorBonus");
      c.AddComponent<SpriteRenderer>().SetEnabled(false);
      contador_ = &c.AddComponent<BonusCounter>();
      for (int i = 0; i < 5; ++i) {
        Object& slot = s.CreateObject("Hueco" + std::to_string(i));
        // Slot i stands at x = i and y = 0, so a flying copy's start is known from its index.
        slot.transform().SetPosition({static_cast<float>(i), 0, 0});
        FormaBonus f;
        f.Hueco = &slot.AddComponent<SpriteRenderer>();
        auto hijo = [&](const char* n) -> SpriteRenderer& {
          Object& o = s.CreateObject(n + std::to_string(i));
          o.transform().SetParent(&slot.transform(), false);
          return o.AddComponent<SpriteRenderer>();
        };
        f.Forma = &hijo("Forma");
        f.Multicolor = &hijo("Multicolor");
        f.FormaFX = &hijo("FormaFX");
        f.MulticolorFX = &hijo("MulticolorFX");
        f.FX = &Rafaga(slot);
        // The entry holds pointers to scene objects, so the copy stored in the list refers to the
        // same sprites and burst.
        contador_->FormasBonus.push_back(f);
      }
    });
    contador_->Aparecer();
  }
  // Gives a reference into the counter's own list, so a test sees its current state. The index
  // must be from 0 to 4.
  FormaBonus& Slot(int i) { return contador_->FormasBonus[static_cast<std::size_t>(i)]; }
  BonusCounter* contador_ = nullptr;
};

TEST_F(Contador, ShowsEmptySlotsThenEveryFifthFillCompletesACycle) {
  EXPECT_TRUE(contador_->gameObject().GetComponent<SpriteRenderer>()->enabled());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Slot(i).Hueco->enabled() && !Slot(i).Forma->enabled());
  // Asked twice before a fill, the destination is the same slot.
  EXPECT_EQ(contador_->GetDestinoVuelo(), &Slot(0).Hueco->transform());
  EXPECT_EQ(contador_->GetDestinoVuelo(), &Slot(0).Hueco->transform());
  // Rellenar returns the place of the slot it has just filled, counted from 1, while Slot counts
  // from 0. The fourth fill is therefore checked on Slot(3).
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(contador_->Rellenar(false), n);
  EXPECT_TRUE(Slot(3).Forma->enabled());
  EXPECT_TRUE(Slot(3).FX->isPlaying());
  EXPECT_EQ(contador_->GetDestinoVuelo(), &Slot(4).Hueco->transform());
  EXPECT_EQ(contador_->Rellenar(false), 5);
  // No time has passed since the fifth fill, so the count starts again at 1 straight away, without
  // waiting for the flight.
  EXPECT_EQ(contador_->Rellenar(false), 1);
  EXPECT_TRUE(Slot(0).Forma->enabled());
}

TEST_F(Contador, TheCycleFliesToTheStarFrameAndKeepsSlotsRefilledMeanwhile) {
  for (int n = 0; n < 5; ++n) contador_->Rellenar(false);
  contador_->Rellenar(false);  // slot 0 again, within the fifth of a second
  // Just past the 0.2 second wait, so the flight has begun but is far from over.
  Segundos(0.22f);
  EXPECT_TRUE(contador_->volando());
  // Slot 0 was filled a sixth time before take-off and must keep its new shape. Slots 1 to 4 are
  // emptied, yet all five flying copies appear, slot 0's included.
  EXPECT_TRUE(Slot(0).Forma->enabled());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(Slot(i).Forma->enabled()) << i;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Slot(i).FormaFX->enabled());
    // Without "any colour" the overlays stay off.
    EXPECT_FALSE(Slot(i).MulticolorFX->enabled());
    EXPECT_FALSE(Slot(i).Multicolor->enabled());
  }
  Pasos(6);
  // On its way: between its slot and the frame at (5, 4).
  const Vector3 p = Slot(2).FormaFX->transform().position();
  // Slot 2 starts at (2, 0) and flies to (5, 4), so midway its x is above 2 and its y lies between
  // 0 and 4.
  EXPECT_GT(p.y, 0.2f);
  EXPECT_LT(p.y, 4);
  EXPECT_GT(p.x, 2);
  Segundos(0.25f);
  EXPECT_FALSE(contador_->volando());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Slot(i).FormaFX->enabled());
}

TEST_F(Contador, AnyColourShowsTheOverlayOnFillAndFlight) {
  // The tests above leave this call out and fill with false. Here both the set-up flag and the
  // fills ask for any colour, and the overlays are expected to show.
  contador_->InicializarFormas(false, false, true);
  contador_->Rellenar(true);
  EXPECT_TRUE(Slot(0).Multicolor->enabled());
  // Four more fills make five, which completes the cycle and starts the flight checked after the
  // wait.
  for (int n = 0; n < 4; ++n) contador_->Rellenar(true);
  Segundos(0.22f);
  EXPECT_TRUE(Slot(3).MulticolorFX->enabled());
}

// ---------------------------------------------------------------- help hint

class Pista : public MiniScene {
protected:
  void SetUp() override {
    MiniScene::SetUp();
    Montar([this](platform::Scene& s) {
      Object& a = s.CreateObject("Ayuda");
      a.transform().SetPosition({-4, 0, 0});
      sr_ = &a.AddComponent<SpriteRenderer>();
      ayuda_ = &a.AddComponent<AyudaGameplay>();
      // A mask with just bit 16 set, matching the layer given to the shape below and leaving out
      // layer 11.
      ayuda_->MascaraFormas = 1 << 16;
      Object& forma = s.CreateObject("Forma");
      forma.SetLayer(16);
      forma.transform().SetPosition({-4.5f, 2.5f, 0});
      auto& box = forma.AddComponent<platform::BoxCollider>();
      box.SetSize({1, 1});
      box.SetTrigger(true);
      // This decoy is nearer in height to the hint, 2 units against 2.5. A search that ignored the
      // mask could settle on it, and the final height of 1.5 would then be missed.
      Object& otra = s.CreateObject("Otra");
      otra.SetLayer(11);
      otra.transform().SetPosition({-4.2f, -2, 0});
      otra.AddComponent<platform::BoxCollider>().SetTrigger(true);
    });
  }
  AyudaGameplay* ayuda_ = nullptr;
  SpriteRenderer* sr_ = nullptr;
};

TEST_F(Pista, PopsOutAtOnceFadesInOverASecondAndSettlesBelowTheShapeAhead) {
  // Hiding first puts the alpha at 0, so the half-second reading below measures the fade from its
  // beginning.
  ayuda_->Mostrar(false);
  Pasos(1);
  EXPECT_FLOAT_EQ(sr_->color().a, 0);
  ayuda_->Mostrar(true);
  Segundos(0.5f);
  EXPECT_NEAR(sr_->color().a, 0.5f, 0.03f);
  Segundos(3);
  EXPECT_FLOAT_EQ(sr_->color().a, 1);
  // Only the catchable layer counts: one unit below the shape at 2.5, x kept.
  EXPECT_NEAR(ayuda_->transform().position().y, 1.5f, 0.02f);
  EXPECT_FLOAT_EQ(ayuda_->transform().position().x, -4);
  ayuda_->Mostrar(false);
  // Hiding has no fade: one step after the call the hint is fully transparent.
  Pasos(1);
  EXPECT_FLOAT_EQ(sr_->color().a, 0);
}

}  // namespace
}  // namespace kelvora::testing
