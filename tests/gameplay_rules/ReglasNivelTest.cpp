// SPDX-License-Identifier: GPL-3.0-or-later
// The level rules on their own, without the engine: what a level's points, hits and endings
// decide, read from the events the scene would show.
#include "gameplay/rules/ReglasNivel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora {
namespace {

// Records every event by name, in order, with its arguments.
struct Registro {
  std::vector<std::string> eventos;

  // Each listener keeps a pointer to this recorder, so it must stay where it was built for as long
  // as the rules can emit. The tests declare it after the rules, so it is destroyed first.
  explicit Registro(ReglasNivel& r) {
    auto nombre = [this](const char* n) { return [this, n] { eventos.emplace_back(n); }; };
    r.Acierto.Escuchar(nombre("Acierto"));
    r.Elogio.Escuchar(nombre("Elogio"));
    r.BonusEmpieza.Escuchar(nombre("BonusEmpieza"));
    r.Relleno.Escuchar(nombre("Relleno"));
    r.FilaMinijuego.Escuchar(nombre("FilaMinijuego"));
    r.Error.Escuchar(nombre("Error"));
    r.Paralizar.Escuchar(nombre("Paralizar"));
    r.VidaAgotada.Escuchar(nombre("VidaAgotada"));
    r.MinijuegoTerminado.Escuchar(nombre("MinijuegoTerminado"));
    r.Perdido.Escuchar(nombre("Perdido"));
    r.FinNivel.Escuchar(nombre("FinNivel"));
    // Cut down to a whole percentage, so 1.0 is recorded as "Progreso 100".
    r.Progreso.Escuchar([this](float f) { eventos.push_back("Progreso " + std::to_string(static_cast<int>(f * 100))); });
    r.FinColocado.Escuchar([this](bool b) { eventos.push_back(b ? "FinLejos" : "FinCerca"); });
    r.Estrellas.Escuchar([this](int n) { eventos.push_back("Estrellas " + std::to_string(n)); });
    r.EstrellasEntregadas.Escuchar([this](int n) { eventos.push_back("EstrellasEntregadas " + std::to_string(n)); });
    r.PowerUp.Escuchar([this](int n, bool mj) { eventos.push_back("PowerUp " + std::to_string(n) + (mj ? " mj" : "")); });
    r.GolpeMinijuego.Escuchar([this](int v) { eventos.push_back("GolpeMinijuego " + std::to_string(v)); });
    // Rounded to thousandths, so a life of 0.85 is recorded as "Vida 850" in spite of float error.
    r.Vida.Escuchar([this](float v) { eventos.push_back("Vida " + std::to_string(static_cast<int>(v * 1000 + 0.5f))); });
    r.Entrega.Escuchar([this](int p, int e) { eventos.push_back("Entrega " + std::to_string(p) + " " + std::to_string(e)); });
  }
  // Compares the whole text, so an event with arguments must be asked for with them, as in
  // "Entrega 0 1".
  bool Tiene(const std::string& e) const { return std::find(eventos.begin(), eventos.end(), e) != eventos.end(); }
  int Cuenta(const std::string& e) const { return static_cast<int>(std::count(eventos.begin(), eventos.end(), e)); }
};

ReglasNivel Nivel(int objetivo, int antes = 0, bool normal = false, int minijuego = 0) {
  ReglasNivel r;
  // The braces take the values in another order than the parameters. A recorder can only be
  // attached once this returns, so whatever starting the level emits is not in its list.
  r.Empezar({minijuego, normal, objetivo, antes});
  return r;
}

TEST(ReglasNivel, TheObjectiveExactlyReachedStartsNothingAndTheNextCatchStartsTheBonusRun) {
  // With 45 points held and an objective of 50, five catches fit; puntuacion counts only those
  // made in this level.
  ReglasNivel r = Nivel(50, 45);
  Registro reg(r);
  for (int i = 0; i < 5; ++i) r.SumarPuntos(1);
  EXPECT_EQ(r.puntuacion(), 5);
  EXPECT_FALSE(r.modoBonus());
  EXPECT_EQ(reg.eventos.back(), "Progreso 100");
  // Cleared so that the exact comparison below sees the sixth catch alone, with its events in
  // order.
  reg.eventos.clear();
  r.SumarPuntos(1);
  EXPECT_EQ(r.puntuacion(), 5) << "the points never pass the objective";
  EXPECT_EQ(reg.eventos, (std::vector<std::string>{"Acierto", "Elogio", "BonusEmpieza", "Progreso 100", "Relleno"}))
      << "easy mode: the run lasts until the layout's end, no marker placed";
  // Every fifth catch of the run gives a star; hits cost nothing.
  for (int i = 0; i < 4; ++i) r.SumarPuntos(1);
  // The catch that opened the run counts as its first, so these four make five and bring one star.
  EXPECT_EQ(r.estrellas(), 1);
  r.Penalizar(false, false);
  EXPECT_FLOAT_EQ(r.vida(), 1);
  EXPECT_EQ(r.penalizaciones(), 0);
}

TEST(ReglasNivel, NormalModeEndsTheBonusRunFarAheadOrAfterARoundNearWithoutOne) {
  // With an objective of 1, the first catch reaches it and the second opens the bonus run.
  ReglasNivel primera = Nivel(1, 0, true);
  Registro a(primera);
  primera.SumarPuntos(1);
  primera.SumarPuntos(1);
  EXPECT_TRUE(a.Tiene("FinLejos"));
  EXPECT_TRUE(primera.modoBonus());
  primera.RepetirLevel();
  EXPECT_TRUE(primera.juegoFinalizado()) << "the repeat marker ends the bonus run";

  ReglasNivel vuelta = Nivel(1, 0, true);
  Registro b(vuelta);
  // Called before the objective is reached, the same marker starts another round instead of ending
  // the level. The two catches that follow then place the end near, with no bonus run.
  vuelta.RepetirLevel();
  EXPECT_TRUE(vuelta.repeticionNivel());
  vuelta.SumarPuntos(1);
  vuelta.SumarPuntos(1);
  EXPECT_TRUE(b.Tiene("FinCerca"));
  EXPECT_FALSE(vuelta.modoBonus());
  vuelta.SumarPuntos(1);
  EXPECT_EQ(b.Cuenta("FinCerca"), 1) << "one end marker";
}

// One row of the hits test: the mode, the kind and number of hits, and the state they must leave.
struct CasoVida {
  bool normal;
  bool formaMala;
  // Hits sent, which may be more than the rules count.
  int golpes;
  float vida;
  const char* fin;  // the event the last hit brings, or ""
};

class Golpes : public ::testing::TestWithParam<CasoVida> {};

TEST_P(Golpes, TakeLifeAndEmptyItTheWayTheModeSays) {
  const CasoVida c = GetParam();
  ReglasNivel r = Nivel(200, 0, c.normal);
  Registro reg(r);
  for (int i = 0; i < c.golpes; ++i) r.Penalizar(c.formaMala, false);
  // Life is a float lowered hit by hit, so it is compared with a tolerance.
  EXPECT_NEAR(r.vida(), c.vida, 1e-4f);
  // In normal mode the eighth hit empties the life and later ones are ignored, so nine hits still
  // paralyse eight times. In the other rows each hit counts.
  EXPECT_EQ(reg.Cuenta("Paralizar"), c.normal && c.vida <= 0 ? 8 : c.golpes);
  EXPECT_EQ(reg.Cuenta("Error"), r.penalizaciones());
  // Reads the first character, so a row must give a string here and not null.
  if (*c.fin) {
    EXPECT_EQ(reg.Cuenta(c.fin), 1);
  }
  EXPECT_FALSE(reg.Tiene("Entrega 0 0")) << "no result handed over by a hit";
}

// Eight plain hits empty the life in both modes but bring different events. Three hits with
// formaMala set take 0.15 in all, leaving 0.85.
INSTANTIATE_TEST_SUITE_P(Modos, Golpes,
                         ::testing::Values(CasoVida{true, false, 8, 0, "Perdido"},
                                           CasoVida{true, false, 9, 0, "Perdido"},  // the ninth is ignored
                                           CasoVida{false, false, 8, 0, "VidaAgotada"},
                                           CasoVida{false, true, 3, 0.85f, ""}));

TEST(ReglasNivel, ALostLevelHandsNothingOverAndItsMarkerEndsNothing) {
  ReglasNivel r = Nivel(200, 0, true);
  Registro reg(r);
  for (int i = 0; i < 8; ++i) r.Penalizar(false, false);
  // Stops here if the level is not lost, since the checks below would then prove nothing.
  ASSERT_TRUE(r.perdido());
  r.EndLevel();
  r.SumarPuntos(1);
  EXPECT_FALSE(reg.Tiene("FinNivel"));
  EXPECT_FALSE(reg.Tiene("Acierto"));
  EXPECT_FALSE(r.resultadoEntregado());
}

TEST(ReglasNivel, AProtectedHeroIsNotHurt) {
  ReglasNivel r = Nivel(200);
  Registro reg(r);
  r.Penalizar(false, /*protegido=*/true);
  // An empty list also rules out the Error and Paralizar events, not just a loss of life.
  EXPECT_TRUE(reg.eventos.empty());
}

TEST(ReglasNivel, MinigameLivesShrinkThenEndAndHandTheStarsOverAtOnce) {
  ReglasNivel r = Nivel(200, 0, false, 1);
  Registro reg(r);
  for (int i = 0; i < 5; ++i) r.SumarPuntos(1);
  EXPECT_EQ(r.estrellas(), 1);
  EXPECT_EQ(r.estrellasMinijuego(), 1);
  EXPECT_TRUE(reg.Tiene("PowerUp 3 mj")) << "a full row bursts the shapes around the hero";
  EXPECT_TRUE(reg.Tiene("FilaMinijuego"));
  r.AplicarPowerUP(0);
  EXPECT_EQ(r.vidasMinijuego(), 3);
  r.Penalizar(false, false);
  r.Penalizar(false, false);
  // Two hits out of three lives report 2 and play goes on; the third ends it.
  EXPECT_EQ(reg.eventos.back(), "GolpeMinijuego 2");
  EXPECT_FALSE(r.Terminado());
  reg.eventos.clear();
  r.Penalizar(false, false);
  // The order is part of the rule: the marker is placed and the result handed over before the end
  // is announced. The five catches give one star and no points, hence "Entrega 0 1".
  EXPECT_EQ(reg.eventos, (std::vector<std::string>{"Error", "FinCerca", "Entrega 0 1", "MinijuegoTerminado"}));
  EXPECT_TRUE(r.Terminado());
  EXPECT_FALSE(r.juegoFinalizado()) << "the marker is still on its way";
  // Behind the end screen nothing counts or hurts; the marker then closes the level.
  reg.eventos.clear();
  r.SumarPuntos(1);
  r.Penalizar(false, false);
  EXPECT_TRUE(reg.eventos.empty());
  r.EndLevel();
  // The marker hands the same result over a second time before closing the level, so a listener
  // must cope with receiving it twice.
  EXPECT_EQ(reg.eventos, (std::vector<std::string>{"Entrega 0 1", "FinNivel"}));
}

TEST(ReglasNivel, StarsLandingAfterTheHandoverGoWithTheResult) {
  ReglasNivel r = Nivel(200);
  Registro reg(r);
  r.SumarEstrella(false);
  EXPECT_FALSE(reg.Tiene("EstrellasEntregadas 1")) << "during play stars are provisional";
  r.EndLevel();
  EXPECT_TRUE(reg.Tiene("Entrega 0 1"));
  r.SumarEstrella(false);  // one still flying
  r.SumarEstrella(true);   // a balloon
  // After the handover each star reports the running total: one from play plus these two makes 3.
  EXPECT_EQ(reg.eventos.back(), "EstrellasEntregadas 3");
  r.EndLevel();
  EXPECT_EQ(reg.Cuenta("FinNivel"), 1) << "a level ends once";
}

TEST(ReglasNivel, PointsHeldAboveTheObjectiveHandOverZeroAndCountAsReached) {
  ReglasNivel r = Nivel(50, 60);
  Registro reg(r);
  r.SumarPuntos(1);
  // Already 10 over the objective, the level's points stay at zero rather than going negative.
  EXPECT_EQ(r.puntuacion(), 0);
  EXPECT_TRUE(r.ObjetivoAlcanzado());
  r.EndLevel();
  EXPECT_TRUE(reg.Tiene("Entrega 0 0"));
}

TEST(ReglasNivel, AListenerMayLeaveWhileTheEventRuns) {
  Evento<int> e;
  int a = 0, b = 0;
  int idA = 0;
  // The listener needs its own id to leave, but the id exists only once Escuchar returns, so it is
  // captured by reference.
  idA = e.Escuchar([&](int v) {
    a += v;
    e.Dejar(idA);
  });
  e.Escuchar([&](int v) { b += v; });
  e(2);
  e(3);
  EXPECT_EQ(a, 2);
  // The second listener gets both values, 2 + 3, so the first one leaving in mid-call neither
  // skips nor repeats it.
  EXPECT_EQ(b, 5);
}

}  // namespace
}  // namespace kelvora
