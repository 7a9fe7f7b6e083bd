// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a level ends, played through the real scene and read off the HUD the way a child
// sees it: the cauldron, the life bar, the bonus slots, the star count, the end sign, the
// balloons and the screen that closes the level.
#include "uianim/BarraProgreso.h"
#include "gameplay/BarraProgresoVida.h"
#include "gameplay/BonusCounter.h"
#include "gameplay/CartelFinal.h"
#include "gameplay/GloboScript.h"
#include "gameplay/GlobosManager.h"
#include "gameplay/TextoEnCaja.h"
#include "language/Localizator.h"
#include "language/MusicManager.h"
#include "platform/render/Drawable.h"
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
  EXPECT_EQ(gm().estrellas(), antes + 6);
  EXPECT_EQ(EstrellasEnPantalla(), std::to_string(guardadas + antes + 6));
  // The screen's OK button goes back to the forest with the result.
  Pulsar("BotonMenu");
  Pasos(2);
  EXPECT_EQ(engine_->activeScene().name(), "Menu");
  EXPECT_EQ(gm().puntuacion().Numero(), 5);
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
  EXPECT_TRUE(lm().PantallaFinJuegoPerdido()->activeSelf());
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
  ASSERT_TRUE(lm().PantallaFinMinijuegos()->activeSelf());
  EXPECT_EQ(lm().NumeroEstrellasMinijuegos()->text(), "0");
  ASSERT_TRUE(Hasta([&] { return lm().Reglas().juegoFinalizado(); }, 5));
  EXPECT_FALSE(Globos().activeSelf());
}

}  // namespace
}  // namespace kelvora::testing

namespace kelvora::testing {
namespace {

// The end screen celebrates only what the child achieved: balloons and the fanfare for a star
// (also one still flying when the level ended) or a filled cauldron; with neither, a gentle
// "so close" with a calm tune and no balloons.
TEST_F(FinDeNivel, BalloonsAndTheFanfareComeOnlyForAStarOrAFilledCauldron) {
  struct Caso {
    const char* que;
    bool estrellaAntes, estrellaDespues;
    bool globos;
    const char* tema;
  };
  const Caso casos[] = {
      {"nothing won", false, false, false, "MelodiaMarimbas"},
      {"a star", true, false, true, "FanfarriaVictoriaCorta"},
      {"a star landing after the end", false, true, true, "FanfarriaVictoriaCorta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Jugar({Entrada("Igual", "Igual", 2, 1)}, 50);
    Segundos(0.5f);
    if (c.estrellaAntes) lm().SumarEstrella(false);
    lm().EndLevel();
    Pasos(2);
    if (c.estrellaDespues) lm().SumarEstrella(false);
    Segundos(3);
    ASSERT_NE(Object::Find("PantallaFin"), nullptr);
    EXPECT_EQ(Globos().activeSelf(), c.globos);
    std::string sonando;
    for (const auto& t : MusicManager::Instance()->Temas)
      if (t.Sonando) sonando = t.Nombre;
    EXPECT_EQ(sonando, c.tema);
    EXPECT_EQ(Object::Find("PantallaFin")->transform().Find("Titulo")->gameObject().GetComponent<Localizator>()->_textoInicial,
              "¡Casi lo consigues!");
    engine_.reset();
    SetUp();
  }
}

// Wherever a balloon rises past the panel, the panel is drawn over it: no balloon ever hides the
// title, the ribbon, the star count or a button (the room each text may fill in any language,
// and the pictures as drawn), on every screen shape. The ribbon names the level.
TEST_F(FinDeNivel, NoBalloonIsEverDrawnOverThePanelAndTheRibbonNamesTheLevel) {
  for (auto [ancho, alto] : {std::pair{1024.f, 768.f}, std::pair{1920.f, 1080.f}, std::pair{2400.f, 1080.f}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(ancho)) + "x" + std::to_string(static_cast<int>(alto)));
    platform::Input::SetScreenSize(ancho, alto);
    Jugar({Entrada("Igual", "Igual", 2, 1)}, 50, 0, 0, 0, "2-3");
    lm().SumarEstrella(false);
    lm().EndLevel();
    Segundos(2.7f);
    Object* fin = Object::Find("PantallaFin");
    ASSERT_NE(fin, nullptr);
    const std::string cinta = fin->transform().Find("Cinta")->gameObject().GetComponent<platform::TextMesh>()->text();
    EXPECT_NE(cinta.find("2-3"), std::string::npos) << cinta;
    EXPECT_GT(cinta.size(), std::string(" 2-3").size()) << "the word for level comes first";
    struct Pieza {
      std::string nombre;
      platform::Rect r;
      int capa, orden;
    };
    std::vector<Pieza> piezas;
    for (platform::Transform* t : fin->transform().children()) {
      Object& o = t->gameObject();
      if (o.name() == "Halo" || o.name() == "Velo" || o.name() == "Panel") continue;
      // A text's room, which the longest translation may fill; the pictures as drawn.
      if (auto* caja = o.GetComponent<TextoEnCaja>()) {
        const platform::Vector2 c = o.transform().position().xy();
        const platform::Vector3 e = o.transform().lossyScale();
        const platform::Vector2 m{caja->Caja.x * e.x / 2, caja->Caja.y * e.y / 2};
        auto* d = o.GetComponent<platform::Drawable>();
        piezas.push_back({o.name(), {c - m, c + m}, d->sortingLayer(), d->sortingOrder()});
        continue;
      }
      for (auto* d : o.GetComponentsInChildren<platform::Drawable>())
        piezas.push_back({o.name(), d->worldBounds(), d->sortingLayer(), d->sortingOrder()});
    }
    ASSERT_GE(piezas.size(), 6u);

    auto& globos = Globos().GetComponent<GlobosManager>()->globos();
    ASSERT_EQ(globos.size(), 21u);
    int cruces = 0;
    for (int paso = 0; paso < 60; ++paso) {
      Pasos(6);
      for (auto& g : globos) {
        if (!g) continue;
        for (auto* d : g->GetComponentsInChildren<platform::Drawable>(true)) {
          const platform::Rect b = d->worldBounds();
          for (const Pieza& p : piezas) {
            if (!(b.min.x < p.r.max.x && p.r.min.x < b.max.x && b.min.y < p.r.max.y && p.r.min.y < b.max.y)) continue;
            ++cruces;
            ASSERT_TRUE(d->sortingLayer() < p.capa || (d->sortingLayer() == p.capa && d->sortingOrder() < p.orden))
                << d->gameObject().name() << " of " << g->name() << " is drawn over " << p.nombre << " at step " << paso;
          }
        }
      }
    }
    EXPECT_GT(cruces, 0) << "the balloons rise past the panel somewhere";
    engine_.reset();
    SetUp();
  }
  platform::Input::SetScreenSize(1920, 1080);
}

}  // namespace
}  // namespace kelvora::testing
