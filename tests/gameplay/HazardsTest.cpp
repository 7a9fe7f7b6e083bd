// SPDX-License-Identifier: GPL-3.0-or-later
// Hazards, the end sign and the balloon shower in the real level scene: what wakes them, how
// they move, what touching them costs, and what the child wins by popping balloons.
#include <cmath>

#include "gameplay/CartelFinal.h"
#include "gameplay/GloboScript.h"
#include "gameplay/GlobosManager.h"
#include "gameplay/PajaroController.h"
#include "gameplay/Peligro.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/templates/FinNivel.h"
#include "scenes/templates/Peligros.h"
#include "tests/gameplay/GameplayFixture.h"

namespace kelvora::testing {
namespace {

using platform::Object;
using platform::Vector3;

// Places objects built from the game's own templates into a running level, steps frames, and
// compares positions, penalties, animation states and sound counts with readings taken earlier.
// The setup waits until the hero is unblocked, so a test can move it at once. Objects made here
// have no parent, so measured movement is their own and not the level's scroll. A contact is made
// by setting the hero on a target and stepping two frames; parking it ends that contact. The
// balloon tests build on the same setup but use the shower already present in the scene.
class Peligros : public GameplayTest {
protected:
  void SetUp() override {
    GameplayTest::SetUp();
    // A long level, so nothing ends it while the hazards are watched.
    Jugar(std::vector<Grupo>(12, Entrada("Igual", "Igual", 1, 5)), 500);
    ASSERT_TRUE(Hasta([&] { return !Heroe()->Blocked; }, 6));
  }
  /// A hazard made from `t`, standing on its own (not scrolled) at `pos`.
  Object& Crear(const platform::Template& t, Vector3 pos) {
    Object& o = engine_->activeScene().Instantiate(t, nullptr, pos);
    Pasos(1);
    return o;
  }
  // The root carries the hazard's place in the world, while this child holds the hazard's script
  // and is what the hero has to touch. The child must exist, as the result of the search is used
  // unchecked.
  Object& Cuerpo(Object& o) { return o.transform().Find("Cuerpo")->gameObject(); }
  // Counts every play of the clip so far, so tests compare two readings instead of expecting a
  // fixed total. With any other audio backend the answer is -1.
  int Sonidos(const char* clip) {
    auto* null = dynamic_cast<platform::NullAudioBackend*>(&platform::AudioSystem::Find()->backend());
    return null ? null->CountPlays(std::string("efectos/") + clip) : -1;
  }
};

TEST_F(Peligros, ASleepingAnimalStaysStillYetHurtsAndHurtsAgainOnANewContact) {
  Object& gato = Crear(plantillas::Gato(), {2, -3.5f, 0});
  const float x = gato.transform().position().x;
  const int antes = lm().Penalizaciones();
  Heroe()->transform().SetPosition(Cuerpo(gato).transform().position());
  Pasos(2);
  EXPECT_EQ(lm().Penalizaciones(), antes + 1);
  // One hit takes an eighth of a full life: 1 becomes 0.875.
  EXPECT_FLOAT_EQ(lm().Reglas().vida(), 1 - 0.125f);
  // Leaving the animal is what makes the next placement a new contact instead of the first one
  // continuing.
  Aparcar();
  Segundos(1.2f);
  Heroe()->transform().SetPosition(Cuerpo(gato).transform().position());
  Pasos(2);
  EXPECT_EQ(lm().Penalizaciones(), antes + 2);
  Aparcar();
  Segundos(1);
  EXPECT_FLOAT_EQ(gato.transform().position().x, x);
  EXPECT_FALSE(Cuerpo(gato).GetComponent<Peligro>()->activo());
}

TEST_F(Peligros, TheWakeZoneSetsAnAnimalRunningAtTwoAndTheRetireZoneParksIt) {
  Object& gato = Crear(plantillas::Gato(), {13, -3.5f, 0});
  Pasos(2);
  ASSERT_TRUE(Cuerpo(gato).GetComponent<Peligro>()->activo());
  const float x0 = gato.transform().position().x;
  Segundos(1);
  // It runs left at 2 units per second, so from about 13 it is near 11 a second later.
  EXPECT_NEAR(gato.transform().position().x, x0 - 2, 0.05f);
  gato.transform().SetPosition({Object::Find("ZonaRetirar")->transform().position().x, -3.5f, 0});
  ASSERT_TRUE(Hasta([&] { return !Cuerpo(gato).GetComponent<Peligro>()->activo(); }, 0.2f));
  // The parking place is measured from the level's progress, not from the zone: at a progress of
  // 10 the animal would go to -15.
  EXPECT_FLOAT_EQ(gato.transform().position().x, lm()._GetAvance() - 25);
  // Parked at the height it started at.
  EXPECT_FLOAT_EQ(gato.transform().position().y, -3.5f);
}

TEST_F(Peligros, TheFlyingWitchDriftsForwardBobbingAndTiltingWithTheSceneClock) {
  Object& bruja = Crear(plantillas::BrujaVoladora(), {13, 1, 0});
  Pasos(2);
  const float x0 = bruja.transform().position().x;
  Segundos(1);
  EXPECT_NEAR(bruja.transform().position().x, x0 + 1.1f, 0.05f);
  // Height and tilt share one sine of the scene clock: at s = 0.5 the witch is at 1.5, tilted 7.5
  // degrees. The tolerances leave room for about a frame of lag, since the sine can change by
  // roughly 0.03 in a sixtieth of a second.
  const float s = std::sin(2 * platform::Time::TimeSinceLevelLoad());
  EXPECT_NEAR(bruja.transform().position().y, 1 + s, 0.06f);
  EXPECT_NEAR(bruja.transform().rotation(), 15 * s, 1);
}

TEST_F(Peligros, ABirdRocksOnceAwakeOnlyTravelsWithTheWorldAndHurts) {
  Object& pajaro = Crear(plantillas::Pajaro(), {3, 0.5f, 0});
  auto* pc = Cuerpo(pajaro).GetComponent<PajaroController>();
  Segundos(0.5f);
  EXPECT_FLOAT_EQ(Cuerpo(pajaro).transform().rotation(), 0) << "asleep";
  pajaro.transform().SetPosition({13, 0.5f, 0});
  Pasos(2);
  ASSERT_TRUE(pc->activo());
  float maxGiro = 0;
  for (int i = 0; i < 150; ++i) {
    Pasos(1);
    // Rocking swings both ways, so the largest absolute angle is kept; the 150 frames must be long
    // enough to reach a peak of 10 degrees.
    maxGiro = std::max(maxGiro, std::abs(Cuerpo(pajaro).transform().rotation()));
  }
  EXPECT_NEAR(maxGiro, 10, 0.3f);
  EXPECT_FLOAT_EQ(pajaro.transform().position().x, 13) << "no sideways motion of its own";
  // Switched to bobbing it rises and sinks 1.5 about the height it had.
  pc->SetMovimientoVertical(true);
  // The starting values lie far outside the path, so the first sample replaces both. Around a
  // height of 0.5, a swing of 1.5 gives the limits 2 and -1.
  float alto = -100, bajo = 100;
  for (int i = 0; i < 200; ++i) {
    Pasos(1);
    alto = std::max(alto, Cuerpo(pajaro).transform().position().y);
    bajo = std::min(bajo, Cuerpo(pajaro).transform().position().y);
  }
  EXPECT_NEAR(alto, 2, 0.05f);
  EXPECT_NEAR(bajo, -1, 0.05f);
  const int antes = lm().Penalizaciones();
  Heroe()->transform().SetPosition(Cuerpo(pajaro).transform().position());
  Pasos(2);
  EXPECT_EQ(lm().Penalizaciones(), antes + 1);
}

TEST_F(Peligros, TheEndSignSpinsAndSoundsTheGongOnce) {
  Object& fin = Crear(plantillas::MarcadorFin(), {30, 0, 0});
  Object& cartel = fin.transform().Find("Cartel")->gameObject();
  auto* sign = cartel.transform().Find("Sensor")->gameObject().GetComponent<CartelFinal>();
  const int gongs = Sonidos("Gong");
  // Rules out the -1 answer before the count is relied on.
  ASSERT_GE(gongs, 0);
  // Three separate touches, each ended by parking the hero, show that the sign remembers it has
  // already been set off.
  for (int vez = 0; vez < 3; ++vez) {
    Heroe()->transform().SetPosition(cartel.transform().position());
    Pasos(2);
    Aparcar();
    Pasos(2);
  }
  EXPECT_TRUE(sign->lanzado());
  EXPECT_TRUE(cartel.GetComponent<platform::Animator>()->IsInState("Girar"));
  EXPECT_EQ(Sonidos("Gong"), gongs + 1);
}

class Globos : public Peligros {
protected:
  // The shower is switched off in the scene, so a search of active objects alone would miss it.
  // The frame stepped after switching it on lets the balloons be laid out before they are read.
  GlobosManager& Lanzar() {
    Object* g = Object::FindIncludingInactive("Globos");
    g->SetActive(true);
    Pasos(1);
    return *g->GetComponent<GlobosManager>();
  }
};

TEST_F(Globos, TwentyOneRiseAndTheFirstOfEveryFourHoldsAStar) {
  auto& lluvia = Lanzar();
  ASSERT_EQ(lluvia.globos().size(), 21u);
  int orden = -1000;
  for (std::size_t i = 0; i < lluvia.globos().size(); ++i) {
    Object& g = *lluvia.globos()[i];
    // Indices 0, 4, 8, 12, 16 and 20 hold stars, six of the 21.
    EXPECT_EQ(g.GetComponent<GloboScript>()->EstrellaActivada, i % 4 == 0) << i;
    const Vector3 p = g.transform().position();
    // Clear of the end screens' buttons in the middle, wholly inside the view.
    const float r = 0.6f * g.transform().localScale().x;
    // The balloon's edge is tested, not its centre: at scale 1 the radius is 0.6, so the centre
    // must be at least 2.7 from the middle.
    EXPECT_GE(std::fabs(p.x) - r, 2.1f - 1e-3f) << i;
    EXPECT_LE(std::fabs(p.x) + r, platform::Camera::Main()->halfExtents().x + 1e-3f) << i;
    EXPECT_GE(p.y, -15.5f);
    EXPECT_LT(g.GetComponent<platform::Rigidbody>()->gravityScale(), -2.9f);
    const int o = g.GetComponent<platform::SpriteRenderer>()->sortingOrder();
    // Each balloon gets a block of three sorting orders, from 300 up to 360 for the last, so later
    // balloons are drawn in front of earlier ones.
    EXPECT_EQ(o, 300 + 3 * static_cast<int>(i));
    EXPECT_GT(o, orden);
    orden = o;
  }
  // Switched off and on again, the shower is not laid out twice.
  Object::FindIncludingInactive("Globos")->SetActive(false);
  Lanzar();
  EXPECT_EQ(lluvia.globos().size(), 21u);
  Segundos(2);
  EXPECT_GT(lluvia.globos()[0]->transform().position().y, -13.f) << "they rise";
  EXPECT_FALSE(lm().Perdido());
}

TEST_F(Globos, TappingAStarBalloonTwiceGivesOneStarAndOneBurst) {
  auto& lluvia = Lanzar();
  Object& globoEstrella = *lluvia.globos()[4];
  Object& globoLiso = *lluvia.globos()[1];
  auto* estrella = globoEstrella.GetComponent<GloboScript>();
  auto* liso = globoLiso.GetComponent<GloboScript>();
  const int antes = lm().Reglas().estrellas();
  // Balloons rise and overlap, so the tap waits until the centre is in view and no later balloon
  // covers it; otherwise the finger could pop another one.
  ASSERT_TRUE(Hasta([&] { return EnPantalla(CentroGlobo(globoEstrella)) && Descubierto(globoEstrella, lluvia.globos()); }, 10));
  Tap(CentroGlobo(globoEstrella));
  ASSERT_TRUE(estrella->explotado()) << "a finger on the balloon pops it";
  // Read after the first burst, so an unchanged count means the second tap made no sound.
  const int pops = Sonidos("Globo");
  Tap(CentroGlobo(globoEstrella));
  EXPECT_EQ(Sonidos("Globo"), pops) << "no second burst";
  ASSERT_TRUE(Hasta([&] { return EnPantalla(CentroGlobo(globoLiso)) && Descubierto(globoLiso, lluvia.globos()); }, 10));
  Tap(CentroGlobo(globoLiso));
  EXPECT_TRUE(liso->explotado());
  // Three taps on two balloons add a single star: the plain balloon gives none and the repeated
  // tap adds nothing.
  EXPECT_EQ(lm().Reglas().estrellas(), antes + 1);
  EXPECT_EQ(gm().estrellas(), antes + 1) << "saved to the game manager at once";
  // Popping turns the negative gravity that lifted the balloon into a positive one, so what is
  // left of it is pulled down.
  EXPECT_FLOAT_EQ(lluvia.globos()[4]->GetComponent<platform::Rigidbody>()->gravityScale(), 0.5f);
  EXPECT_TRUE(lluvia.globos()[4]->GetComponent<platform::Animator>()->IsInState("ExplotarEstrella"));
  EXPECT_TRUE(lluvia.globos()[1]->GetComponent<platform::Animator>()->IsInState("Explotar"));
}

}  // namespace
}  // namespace kelvora::testing
