// SPDX-License-Identifier: GPL-3.0-or-later
// The delivery after a level, the witches' display and bad saved values, through the real menu.
#include "tests/menus/MenuFixture.h"

#include "language/MusicManager.h"
#include "menus/EstrellaEntregada.h"
#include "menus/FormaEntregada.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "uianim/BarraProgreso.h"
#include "uianim/ContadorEstrellas.h"

namespace kelvora::testing {
namespace {

/// Opens the menu back from a level of witch `bruja` (her minigame with `minijuego`) with
/// `puntos` and `estrellas` won, in easy mode.
void Volver(MenuTest& t, int puntos, int estrellas, int bruja = 1, bool minijuego = false) {
  DataManager::SetModo(0, false);
  t.Abrir(ResultadoEscena::Puntos(puntos), [=](KelvoraManager& gm) {
    gm.SeleccionarBruja(bruja, minijuego);
    gm.GuardarEstrellas(estrellas);
  });
  ASSERT_TRUE(t.gm->DefinicionNivel());
}

int Objetivo(MenuTest& t) { return t.gm->DefinicionNivel()->Objetivo(); }

TEST_F(MenuTest, ScoreBeyondTheObjectiveFillsTheBarExactlyAndAdvancesTheWitch) {
  DataManager::SetPuntosBruja(1, 4, false);
  Volver(*this, 500, 0);
  const int objetivo = Objetivo(*this);
  ASSERT_GT(objetivo, 4);
  ASSERT_EQ(estado(), Estado::EntregaFormas);
  Segundos(1.0f);  // the clip calls entregarFormas
  // Saved at once, all of it: only what the witch still needed reaches her objective, so she
  // is already in her next state, her points starting again.
  EXPECT_EQ(DataManager::GetEstadoBruja(1), 2);
  EXPECT_EQ(DataManager::GetPuntosBruja(1), 0);
  EXPECT_FLOAT_EQ(menu->def().BarraDeProgreso->objetivo(), 1.f);
  // The shapes bounce while the bar grows at its speed, and 2 s more.
  const float t = (static_cast<float>(objetivo - 4) / menu->def().BarraDeProgreso->VelocidadCrecimiento) / static_cast<float>(objetivo);
  Segundos(t + 1.5f);
  EXPECT_EQ(estado(), Estado::EntregaFormas);
  Segundos(1.0f);
  EXPECT_EQ(estado(), Estado::CargaEdicion);
  EXPECT_EQ(TemaSonando(), "VictoriaCoro");
  // Then the witch-building scene takes over (the menu goes with its scene).
  Segundos(3.5f);
  EXPECT_EQ(engine_->activeScene().name(), "Edicion");
}

TEST_F(MenuTest, ShapesBounceUntilTheBarIsFullAndEachBounceBurstsAndSounds) {
  Volver(*this, 6, 0);
  const float t = (6.f / menu->def().BarraDeProgreso->VelocidadCrecimiento) / static_cast<float>(Objetivo(*this));
  const int aciertos = Sonidos("efectos/Acierto");
  Segundos(1.0f);
  std::vector<FormaEntregada*> formas;
  for (const auto& o : engine_->activeScene().objects())
    if (auto* f = o->GetComponent<FormaEntregada>()) formas.push_back(f);
  ASSERT_FALSE(formas.empty());
  for (auto* f : formas) {
    EXPECT_TRUE(f->_repetir);
  }
  Segundos(t + 0.2f);
  for (auto* f : formas) {
    EXPECT_FALSE(f->_repetir);
  }
  Segundos(3);
  EXPECT_GT(Sonidos("efectos/Acierto"), aciertos);
  EXPECT_EQ(estado(), Estado::PedirForma);
}

TEST_F(MenuTest, ZeroPointsGoesStraightBackToTheHouse) {
  Volver(*this, 0, 0);
  Segundos(1.0f);
  EXPECT_EQ(estado(), Estado::PedirForma);
  EXPECT_EQ(TemaSonando(), "SoloPercusion");
  EXPECT_EQ(DataManager::GetEstadoBruja(1), 1);
}

TEST_F(MenuTest, MinigameAlwaysEndsInTheForest) {
  DataManager::SetEstadoBruja(1, 4, false);
  DataManager::SetMinijuego(1, true, false);
  Volver(*this, 0, 0, 1, true);
  Segundos(1.0f);
  EXPECT_EQ(estado(), Estado::EntregaFormas);
  Segundos(2.1f);
  EXPECT_EQ(estado(), Estado::Bosque);
  EXPECT_EQ(TemaSonando(), "AmbienteBosque");
}

TEST_F(MenuTest, EveryStarWonIsSavedThoughOnlySixFly) {
  DataManager::SetEstrellas(3, false);
  Volver(*this, 2, 8);
  Segundos(0.85f);
  int volando = 0;
  for (const auto& o : engine_->activeScene().objects())
    if (auto* e = o->GetComponent<EstrellaEntregada>(); e && e->volando()) ++volando;
  EXPECT_EQ(volando, 6);
  Segundos(1.6f);
  EXPECT_EQ(DataManager::GetEstrellas(), 11);
  EXPECT_EQ(menu->def()._contadorEstrellas->definitivas(), 11);
  EXPECT_EQ(menu->def()._contadorEstrellasBosque->definitivas(), 11);
  // The stars have reached the frame and gone.
  for (const auto& o : engine_->activeScene().objects()) {
    if (auto* e = o->GetComponent<EstrellaEntregada>()) {
      EXPECT_FALSE(e->volando());
    }
  }
}

TEST_F(MenuTest, LastStateFreesTheWitchAndOpensHerMinigame) {
  DataManager::SetEstadoBruja(1, 3, false);
  DataManager::SetPuntosBruja(1, 1, false);
  Volver(*this, 1000, 0);
  Segundos(1 + 1 / menu->def().BarraDeProgreso->VelocidadCrecimiento + 2.5f);
  EXPECT_EQ(DataManager::GetEstadoBruja(1), 4);
  EXPECT_TRUE(DataManager::GetMinijuego(1));
  engine_.reset();
  Abrir(ResultadoEscena::Regreso::Bosque);
  const PresentacionBruja& p = menu->def().PresentacionBrujas[0];
  EXPECT_FALSE(p.Carcel->activeSelf());
  EXPECT_TRUE(p.Minijuego->activeSelf());
  EXPECT_TRUE(p.BotonRepetir->activeSelf());
  EXPECT_FALSE(p.BotonPlay->activeSelf());
  EXPECT_EQ(p.Animacion->GetInteger("Estado"), 4);
  // Her last state's picture is the one shown.
  Paso(2);
  EXPECT_TRUE(p.Bruja->transform().Find("Estado4")->gameObject().activeSelf());
  EXPECT_FALSE(p.Bruja->transform().Find("Estado1")->gameObject().activeSelf());
  // The others are still caged, with their play buttons.
  EXPECT_TRUE(menu->def().PresentacionBrujas[1].Carcel->activeSelf());
  EXPECT_TRUE(menu->def().PresentacionBrujas[1].BotonPlay->activeSelf());
}

TEST_F(MenuTest, BadSavedValuesFallBackWithOneLogLine) {
  platform::LogCapture log;
  DataManager::SetEstadoBruja(2, 42, false);
  DataManager::SetEstadoBruja(3, -5, false);
  DataManager::SetPuntosBruja(1, -7, false);
  DataManager::SetIdioma("xx");
  Abrir(ResultadoEscena::Regreso::Bosque);
  EXPECT_EQ(DataManager::GetEstadoBruja(2), 5);
  EXPECT_EQ(DataManager::GetEstadoBruja(3), 1);
  EXPECT_EQ(DataManager::GetPuntosBruja(1), 0);
  EXPECT_TRUE(log.Contains("saved state 42 of witch 2 is past her last (5)"));
  EXPECT_TRUE(log.Contains("saved state -5 of witch 3 is below 1"));
  EXPECT_TRUE(log.Contains("saved points -7 of witch 1 are negative"));
  // The menu still works.
  EXPECT_TRUE(menu->EntradaMenu("atras-seleccion"));
  EXPECT_TRUE(menu->EntradaMenu("play-titulo"));
  // Witch 2, brought down to her last state, shows her replay button instead of play.
  EXPECT_FALSE(menu->def().PresentacionBrujas[1].BotonPlay->activeSelf());
  EXPECT_TRUE(menu->def().PresentacionBrujas[1].BotonRepetir->activeSelf());
  menu->CambiarIdioma("zz");
  EXPECT_TRUE(log.Contains("no flag for language \"zz\""));
}

TEST_F(MenuTest, AMissingLevelFileFallsBackToTheFirstLevel) {
  platform::LogCapture log;
  DataManager::SetEstadoBruja(1, 3, false);
  Abrir(ResultadoEscena::Regreso::Bosque, [](KelvoraManager&) { DataManager::SetEstadoBruja(1, 3, false); });
  // Witch 6 in state 7 has no file: the first level stands in and the house still opens.
  DataManager::SetEstadoBruja(6, 4, false);
  gm->SetNivel("6-9");
  gm->LeerNivel(false);
  EXPECT_TRUE(log.Contains("se carga 1-1"));
  ASSERT_TRUE(gm->DefinicionNivel());
  menu->EntradaSeleccion(1);
  EXPECT_EQ(estado(), Estado::PedirForma);
}

TEST_F(MenuTest, StarCounterPulsesAndShowsProvisionalStarsInGreen) {
  Abrir();
  ContadorEstrellas* c = menu->def()._contadorEstrellas.Get();
  const float escala = c->transform().localScale().x;
  c->SetEstrellasDefinitivas(4);
  c->SetEstrellasProvisionales(2);
  EXPECT_TRUE(c->palpitando());
  Segundos(0.25f);
  EXPECT_GT(c->transform().localScale().x, escala * 1.15f);
  Segundos(0.3f);
  EXPECT_FALSE(c->palpitando());
  EXPECT_FLOAT_EQ(c->transform().localScale().x, escala);
  auto* texto = c->NumeroEstrellas.Get();
  EXPECT_EQ(texto->text(), "6");
  EXPECT_GT(texto->topColor().g, 0.6f);
}

}  // namespace
}  // namespace kelvora::testing
