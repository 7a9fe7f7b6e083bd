// Every way a level ends, played through the real scene and read off the HUD the way a child
// sees it: the cauldron, the life bar, the bonus slots, the star count, the end sign, the
// balloons and the screen that closes the level.
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "gameplay/CartelFinal.h"
#include "gameplay/GloboScript.h"
#include "gameplay/GlobosManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/gameplay/GameplayFixture.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::SpriteRenderer;

class FinDeNivel : public GameplayTest {
protected:
  BarraProgreso& Caldero() { return *Object::Find("BarraProgreso2Pivot")->GetComponent<BarraProgreso>(); }
  BarraProgresoVida& Vida() { return *Object::FindIncludingInactive("BarraVidaPivot")->GetComponent<BarraProgresoVida>(); }
  BonusCounter& Contador() { return *Object::FindIncludingInactive("ContadorBonus")->GetComponent<BonusCounter>(); }
  bool VidaVisible() { return Object::Find("BarraVerde")->GetComponent<SpriteRenderer>()->enabled(); }
  bool ContadorVisible() { return Contador().gameObject().GetComponent<SpriteRenderer>()->enabled(); }
  std::string EstrellasEnPantalla() {
    return Object::Find("NumeroEstrellas")->GetComponent<platform::TextMesh>()->text();
  }
  Object& Globos() { return *Object::FindIncludingInactive("Globos"); }
  bool CartelGirado() {
    for (auto& o : engine_->activeScene().objects())
      if (auto* c = o->GetComponent<CartelFinal>(); c && c->lanzado()) return true;
    return false;
  }
  void Atrapar(std::vector<GroupController*>& grupos, std::size_t desde, std::size_t hasta) {
    for (std::size_t i = desde; i < hasta; ++i) {
      ASSERT_TRUE(EsperarVisible(*grupos[i]));
      Tocar(*grupos[i]->Piezas()[0], 0.05f);
    }
  }
  /// The balloons rise; the child taps every star balloon as it crosses the screen.
  int ExplotarEstrellas() {
    auto& globos = Globos().GetComponent<GlobosManager>()->globos();
    int n = 0;
    for (int paso = 0; paso < 600 && n < 6; ++paso) {
      Object* objetivo = nullptr;
      for (auto& g : globos)
        if (auto* s = g->GetComponent<GloboScript>(); s->EstrellaActivada && !s->explotado() && EnPantalla(CentroGlobo(*g)))
          objetivo = g.Get();
      if (!objetivo) {
        Pasos(1);
        continue;
      }
      // A balloon in front of the star one is popped first, as a child would.
      Tap(CentroGlobo(*objetivo));
      if (objetivo->GetComponent<GloboScript>()->explotado()) ++n;
    }
    return n;
  }
};

TEST_F(FinDeNivel, EasyModeFillsTheCauldronRunsTheBonusAndEndsWithBalloonsAndTheEndScreen) {
  DataManager::SetBrujaSeleccionada(1);
  DataManager::SetPuntosBruja(1, 45, false);
  Jugar(std::vector<Grupo>(9, Entrada("Igual", "Igual", 1, 1)), 50);
  const int guardadas = DataManager::GetEstrellas();
  // At the start the cauldron shows what the witch already had, and the life bar fills up.
  EXPECT_FLOAT_EQ(Caldero().tamActual(), 45.f / 50.f);
  EXPECT_FALSE(ContadorVisible());
  Segundos(2);
  EXPECT_TRUE(VidaVisible());
  auto grupos = Grupos();
  Atrapar(grupos, 0, 6);
  Segundos(1.2f);
  // Full cauldron; the life bar gives way to five empty slots.
  ASSERT_TRUE(lm().Reglas().modoBonus());
  EXPECT_FLOAT_EQ(Caldero().objetivo(), 1);
  EXPECT_FALSE(VidaVisible());
  EXPECT_FALSE(Object::Find("PersonajeVida")->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(ContadorVisible());
  // The catch that passed the objective took the first slot; the next catches fill the
  // following ones, where the caught shapes fly.
  EXPECT_EQ(Contador().rellenos(), 1);
  EXPECT_EQ(lm().GetContadorDestino(), &Contador().FormasBonus[1].Hueco->transform());
  Atrapar(grupos, 6, 8);
  Segundos(1.2f);
  EXPECT_EQ(Contador().rellenos(), 3);
  EXPECT_TRUE(Contador().FormasBonus[2].Forma->enabled());
  EXPECT_FALSE(Contador().FormasBonus[3].Forma->enabled());
  // The end sign spins as the hero passes, the level ends, and the balloons rise.
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 30));
  EXPECT_TRUE(CartelGirado());
  EXPECT_TRUE(Globos().activeSelf());
  EXPECT_EQ(Globos().GetComponent<GlobosManager>()->globos().size(), 21u);
  Segundos(2.4f);
  EXPECT_TRUE(Object::Find("PantallaFin") != nullptr);
  // Six stars in the balloons: each popped one shows on the star frame at once.
  const int antes = lm().Reglas().estrellas();
  EXPECT_EQ(ExplotarEstrellas(), 6);
  Pasos(1);
  EXPECT_EQ(lm().Reglas().estrellas(), antes + 6);
  EXPECT_EQ(gm()._estrellas, antes + 6);
  EXPECT_EQ(EstrellasEnPantalla(), std::to_string(guardadas + antes + 6));
  // The screen's OK button goes back to the forest with the result.
  Pulsar("BotonMenu");
  Pasos(2);
  EXPECT_EQ(engine_->activeScene().name(), "Menu");
  EXPECT_EQ(gm()._puntuacion, 5);
}

TEST_F(FinDeNivel, NormalModeWithARoundEndsWithoutBonusSlotsButWithBalloons) {
  Jugar({Entrada("Igual", "Igual", 2, 1)}, 1, /*modo=*/1);
  auto grupos = Grupos();
  // In normal mode the cauldron starts empty.
  EXPECT_FLOAT_EQ(Caldero().tamActual(), 0);
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().repeticionNivel(); }, 30));
  // This level is shorter than the view, so its groups come round in sight, short of the wake
  // zone: each is woken by hand once it is ahead of the hero again, and caught.
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(Hasta([&] { return grupos[i]->transform().position().x > Heroe()->transform().position().x + 2; }, 10));
    grupos[i]->ActivarTodos();
    Atrapar(grupos, i, i + 1);
  }
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 10));
  EXPECT_FALSE(lm().Reglas().modoBonus());
  EXPECT_FLOAT_EQ(Caldero().objetivo(), 1);
  EXPECT_TRUE(VidaVisible()) << "no bonus run, so the life bar stays";
  EXPECT_FALSE(ContadorVisible());
  EXPECT_TRUE(Globos().activeSelf());
  Segundos(2.4f);
  EXPECT_NE(Object::Find("PantallaFin"), nullptr);
}

TEST_F(FinDeNivel, NormalModePassingTheObjectiveAtOnceRunsTheBonusToAFarEnd) {
  Jugar({Entrada("Igual", "Igual", 3, 1)}, 1, /*modo=*/1);
  auto grupos = Grupos();
  Atrapar(grupos, 0, 2);
  Segundos(1.2f);
  ASSERT_TRUE(lm().Reglas().modoBonus());
  EXPECT_TRUE(ContadorVisible());
  EXPECT_FALSE(VidaVisible());
  EXPECT_EQ(Contador().rellenos(), 1) << "the catch that passed the objective fills the first slot";
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 15));
  EXPECT_TRUE(CartelGirado());
  EXPECT_TRUE(Globos().activeSelf());
}

TEST_F(FinDeNivel, ALostLevelShowsAnEmptyRedBarTheLostScreenAndNoBalloons) {
  Jugar({Entrada("Gato", "Igual", 8, 1), Entrada("Igual", "Igual", 1, 1)}, 200, /*modo=*/1);
  ASSERT_TRUE(Hasta([&] { return lm().Perdido(); }, 40));
  EXPECT_FLOAT_EQ(Vida().objetivo(), 0);
  EXPECT_EQ(Vida().materialActual(), "gameplay/hud/barra-roja");
  Segundos(1);
  EXPECT_FLOAT_EQ(Vida().tamActual(), 0) << "the bar has run down to empty";
  EXPECT_TRUE(lm().PantallaFinJuegoPerdido->activeSelf());
  EXPECT_FALSE(Globos().activeSelf());
  // Replay starts the level again.
  Pulsar("BotonRepetir");
  Pasos(3);
  EXPECT_EQ(engine_->activeScene().name(), "Gameplay");
  EXPECT_NE(LevelManager::Instance(), lm_);
}

TEST_F(FinDeNivel, AMinigameShowsTheSlotsNotTheBarsAndEndsOnItsOwnScreenWithoutBalloons) {
  Jugar({}, 200, 0, 0, /*minijuego=*/1, "1-mj");
  Segundos(0.5f);
  EXPECT_TRUE(ContadorVisible());
  EXPECT_FALSE(VidaVisible());
  EXPECT_FALSE(Object::FindIncludingInactive("Caldero")->activeInHierarchy()) << "no cauldron in a minigame";
  // The slots show the wanted animal in the wanted colour.
  const auto& hueco = Contador().FormasBonus[0];
  ASSERT_TRUE(hueco.Forma->picture());
  EXPECT_EQ(hueco.Forma->picture()->name(), lm().ObtenerFormaCorrecta(true));
  lm().Penalizar(false);
  lm().Penalizar(false);
  ASSERT_TRUE(lm().PantallaFinMinijuegos->activeSelf());
  EXPECT_EQ(lm().NumeroEstrellasMinijuegos->text(), "0");
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 5));
  EXPECT_FALSE(Globos().activeSelf());
}

}  // namespace
}  // namespace kelvora::testing
