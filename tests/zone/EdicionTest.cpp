// SPDX-License-Identifier: GPL-3.0-or-later
// Witch building played through the real scene: the start-up scene, then "Edicion" for a witch
// and the state she has just reached, with touches and the mouse fed as a child's would be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "app/App.h"
#include "app/EdicionRun.h"
#include "core/KelvoraManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "zone/EdicionBot.h"
#include "zone/EdicionInput.h"
#include "tests/support/SceneTest.h"
#include "zone/EdicionManager.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

// Plays the "Edicion" scene on an engine without a window and checks dragging, hints, ads, endings
// and the fallback cases, then compares real rendered pixels and the cutting of SVG pictures into
// parts. Abrir opens a level such as "2-3"; touches are fed as input and read by the next frame,
// and the results are taken from EdicionManager, animators and scene names. The ad signals are
// static and time scale and input are global, so the fixture resets them around each test. The
// last two tests need no engine.
constexpr float kDt = kelvora::test_support::kPasoEscena;

class EdicionTest : public kelvora::test_support::SceneTest {
protected:
  void SetUp() override {
    // An in-memory database, so no test sees progress saved by another or touches a real player's
    // data.
    Preferences::OpenAt(":memory:");
    Input::Reset();
    Random::SeedForTests(5);
    // These signals outlive the engine; a callback left from an earlier test would refer to
    // variables that are gone.
    EdicionManager::AnuncioPropioPendiente.Disconnect();
    EdicionManager::MostrarAnuncioPropio.Disconnect();
    EdicionManager::PedirIntersticial.Disconnect();
    engine_ = std::make_unique<Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<NullBackend>(1920, 1080), true);
    // Scenes are registered but none is loaded; Abrir does that, and one test relies on its not
    // having happened.
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    EdicionManager::AnuncioPropioPendiente.Disconnect();
    EdicionManager::MostrarAnuncioPropio.Disconnect();
    EdicionManager::PedirIntersticial.Disconnect();
    engine_.reset();
    // The time scale is global and would otherwise slow or stop later tests.
    Time::SetTimeScale(1);
    Input::Reset();
  }

  // `nivel` is "witch-state", the state being the one she is about to reach. An empty string
  // leaves the choice to the saved data. A failed ASSERT returns from this helper only, not from
  // the test that called it.
  void Abrir(const std::string& nivel) {
    std::string error;
    ASSERT_TRUE(StartEdicion(*engine_, nivel, kDt, &error)) << error;
    ASSERT_NE(em(), nullptr);
  }
  // Looked up on every call because each opened level has a new manager; do not keep the pointer
  // across a scene change.
  EdicionManager* em() const { return EdicionManager::Instance(); }
  KelvoraManager& gm() const { return *KelvoraManager::Instance(); }

  /// Finger `dedo` in phase `fase` over a world point, and the frame that reads it.
  void Toque(int dedo, TouchPhase fase, Vector3 mundo) {
    // Input is only queued here; the scene reacts during the frame that follows.
    Dedo(dedo, fase, mundo);
    Pasos(1);
  }
  // The part in play changes after each placement, so keep the reference itself when the same part
  // is needed later.
  Object& Parte() const { return *em()->contenedorParte(); }
  Vector3 PosParte() const { return Parte().transform().position(); }
  /// A point well away from the witch and from every part.
  Vector3 Lejos() const {
    // Witches are numbered from 1, the array from 0.
    const Vector3 w = em()->def().AnimadoresBrujas[static_cast<size_t>(em()->BrujaSeleccionada() - 1)]->transform().position();
    return {w.x, w.y + 4.6f, 0};
  }
  /// Drags the part in play with one finger onto the witch and waits until it is placed.
  void ColocarUna(int dedo = 0) {
    // The step is noted first, as the drag itself may already place the part.
    const int antes = em()->paso();
    Toque(dedo, TouchPhase::Began, PosParte());
    Toque(dedo, TouchPhase::Moved, em()->destinoFinalParte());
    Toque(dedo, TouchPhase::Ended, em()->destinoFinalParte());
    // Either sign counts as placed: the step goes up, or the building is finished after the last
    // part. The placing is animated, so up to 3 s are allowed.
    ASSERT_TRUE(Hasta([&] { return em()->paso() > antes || em()->terminado(); }, 3));
  }
  // Counts plays by a piece of the clip name, so variants of the fanfare are included.
  int Fanfarrias() const {
    auto& audio = static_cast<NullAudioBackend&>(engine_->GetSystem<AudioSystem>()->backend());
    int n = 0;
    for (const AudioEvent& e : audio.EventsOf(AudioEvent::Kind::Play))
      if (e.clip.find("Fanfarria") != std::string::npos) ++n;
    return n;
  }
  bool EnEscena(const std::string& nombre) const { return engine_->activeScene().name() == nombre; }
};

TEST_F(EdicionTest, APartDraggedOntoTheWitchIsPlacedWithoutLiftingTheFinger) {
  Abrir("2-3");
  EXPECT_EQ(em()->BrujaSeleccionada(), 2);
  EXPECT_EQ(em()->EstadoBruja(), 2) << "the state she is leaving";
  ASSERT_EQ(em()->contenedorTransformacion().Partes.size(), 3u);
  for (const ParteBruja& p : em()->contenedorTransformacion().Partes) EXPECT_TRUE(p.Parte->activeSelf());
  // Kept now, since Parte() returns the next part once this one is placed.
  Object& parte = Parte();
  Object& enLaBruja = *em()->contenedorTransformacion().Partes[0].Destino.Get();
  EXPECT_FALSE(enLaBruja.activeSelf()) << "not yet part of her look";

  Toque(0, TouchPhase::Began, PosParte());
  // The finger slides onto the witch and stays down.
  const Vector3 desde = PosParte();
  // Twenty small moves, stopped at the first one that places the part, so the finger need not
  // reach the exact centre.
  for (int i = 1; i <= 20; ++i) {
    Toque(0, TouchPhase::Moved, Vector3::Lerp(desde, em()->destinoFinalParte(), static_cast<float>(i) / 20));
    if (em()->colocado()) break;
  }
  EXPECT_TRUE(em()->colocado()) << "placed as soon as the finger reached her";
  // `colocado` turns true at once, but the step goes up only when the part has finished moving in.
  ASSERT_TRUE(Hasta([&] { return em()->paso() == 1; }, 2));
  EXPECT_FALSE(parte.activeSelf()) << "the dragged part went into her";
  Pasos(2);
  EXPECT_TRUE(enLaBruja.activeSelf()) << "and shows on her";
  EXPECT_EQ(Fanfarrias(), 1);
  EXPECT_TRUE(Object::Find("FxParteColocada")->GetComponent<ParticleEffect>()->isPlaying());
  Segundos(1.6f);
  EXPECT_TRUE(Object::Find("FX_Grupo1")->GetComponent<ParticleEffect>()->isPlaying()) << "the star bursts follow";
  EXPECT_NE(&Parte(), &parte) << "the next part is in play";
  // The finger has stayed down through the change of part; lifting it must not count as a drag of
  // the new one.
  Toque(0, TouchPhase::Ended, em()->destinoFinalParte());
  EXPECT_FALSE(em()->arrastrando()) << "lifting the finger later moves nothing";
}

TEST_F(EdicionTest, LetGoAwayFromTheWitchItFliesBackWhereItStarted) {
  Abrir("1-2");
  const Vector3 inicio = PosParte();
  Toque(0, TouchPhase::Began, inicio);
  const Vector3 lejos = Lejos();
  // The part trails behind the finger, so half a minute's worth of patience is not needed but 30
  // frames are given to catch up.
  for (int i = 0; i < 30; ++i) Toque(0, TouchPhase::Moved, lejos);
  EXPECT_LT(Vector3::Distance(PosParte(), {lejos.x, lejos.y, 0}), 0.05f) << "it follows the finger";
  Toque(0, TouchPhase::Ended, lejos);
  // The flight back takes time, and the part counts as being dragged until it lands.
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando(); }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
  EXPECT_EQ(em()->paso(), 0);

  // Picked up again where it was dropped last, it still goes back to where it started.
  Toque(0, TouchPhase::Began, PosParte());
  // The second round shows that picking the part up again does not replace the remembered starting
  // place.
  for (int i = 0; i < 30; ++i) Toque(0, TouchPhase::Moved, lejos);
  Toque(0, TouchPhase::Ended, lejos);
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando(); }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
}

TEST_F(EdicionTest, OnlyTheFirstFingerMovesThePartAndAVanishedFingerSendsItBack) {
  Abrir("1-2");
  const Vector3 inicio = PosParte();
  const Vector3 lejos = Lejos();
  Toque(1, TouchPhase::Began, inicio);
  Toque(1, TouchPhase::Moved, lejos);
  // A second finger on another part, then over the witch: it takes nothing over.
  const Vector3 otra = em()->contenedorTransformacion().Partes[1].Parte->transform().position();
  // Finger 1 is fed again before each move of finger 2, so both are present in the same frame.
  Input::FeedTouch(1, TouchPhase::Moved, Pantalla(lejos));
  Toque(2, TouchPhase::Began, otra);
  Input::FeedTouch(1, TouchPhase::Moved, Pantalla(lejos));
  Toque(2, TouchPhase::Moved, em()->destinoFinalParte());
  EXPECT_FALSE(em()->colocado());
  // The field holds 2 while finger 1 drags and -1 when nothing is held, so it is not the bare
  // finger number.
  EXPECT_EQ(Object::Find("EdicionInput")->GetComponent<EdicionInput>()->_idToque, 2) << "still held by the first finger";
  // The first finger goes away without an end phase (the system lost it).
  Input::Reset();
  Pasos(1);
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando(); }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
  EXPECT_EQ(Object::Find("EdicionInput")->GetComponent<EdicionInput>()->_idToque, -1);
}

TEST_F(EdicionTest, TheMouseDragsToo) {
  Abrir("1-2");
  EXPECT_FALSE(Input::TouchesAsMouse()) << "touches and the mouse are read apart here";
  // The button is pressed once and stays down over the next frame; as with a finger, the part is
  // placed before the release.
  Input::FeedMouseButton(0, true, Pantalla(PosParte()));
  Pasos(1);
  Input::FeedMouseMove(Pantalla(em()->destinoFinalParte()));
  Pasos(1);
  EXPECT_TRUE(em()->colocado());
  Input::FeedMouseButton(0, false, Pantalla(em()->destinoFinalParte()));
  ASSERT_TRUE(Hasta([&] { return em()->paso() == 1; }, 2));
}

TEST_F(EdicionTest, ThePointingHandShowsAfterFiveSecondsWithoutAPartHeld) {
  Abrir("1-2");
  Animator* dedo = Object::FindIncludingInactive("dedo")->GetComponent<Animator>();
  // The two waits fall on either side of five seconds: 4.8 s, then 5.2 s.
  Segundos(4.8f);
  EXPECT_FALSE(dedo->GetBool("Mostrar"));
  Segundos(0.4f);
  EXPECT_TRUE(dedo->GetBool("Mostrar"));
  // The animator flag is set first; the hand object itself is switched on a frame later.
  Pasos(1);
  EXPECT_TRUE(Object::FindIncludingInactive("Mano")->activeSelf());
  Toque(0, TouchPhase::Began, PosParte());
  EXPECT_FALSE(dedo->GetBool("Mostrar")) << "hidden as soon as a part is held";
  Toque(0, TouchPhase::Ended, Lejos());
  // More than five seconds have passed since the scene opened, but only about three since the
  // release, so the count must have restarted.
  Segundos(3);
  EXPECT_FALSE(dedo->GetBool("Mostrar")) << "the wait starts again";
}

TEST_F(EdicionTest, TheFirstWitchsFirstChangeEndsWithoutAnAdAndGoesBackWithMinusTwo) {
  int preguntas = 0;
  EdicionManager::AnuncioPropioPendiente.Connect([&] {
    // Answers that an ad is due, so a question asked by mistake would be counted and would also
    // lead on to showing one.
    ++preguntas;
    return true;
  });
  EdicionManager::MostrarAnuncioPropio.Connect([&](std::function<void()>) { ++preguntas; });
  EdicionManager::PedirIntersticial.Connect([&](bool) { ++preguntas; });
  Abrir("1-2");
  // The value is set on opening, before any part is placed, and is expected unchanged back in the
  // menu.
  EXPECT_EQ(gm().puntuacion().Numero(), -2);
  Animator* carcel = Object::Find("Carcel1")->GetComponent<Animator>();
  for (size_t i = 0; i < em()->contenedorTransformacion().Partes.size(); ++i) ColocarUna();
  EXPECT_TRUE(em()->terminado());
  Pasos(2);
  EXPECT_EQ(preguntas, 0) << "no ad at all";
  EXPECT_TRUE(carcel->IsInState("Celebrar"));
  EXPECT_TRUE(Object::Find("EdicionManager")->GetComponent<Animator>()->IsInState("Fin"));
  // A tap during the closing animation changes nothing.
  Toque(0, TouchPhase::Began, em()->destinoFinalParte());
  Toque(0, TouchPhase::Ended, em()->destinoFinalParte());
  ASSERT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 6));
  EXPECT_TRUE(EdicionEnded());
  EXPECT_EQ(gm().puntuacion().Numero(), -2);
  EXPECT_TRUE(Input::TouchesAsMouse()) << "the next scene gets touches as the mouse back";
}

TEST_F(EdicionTest, LaterChangesShowTheAdFirstAndALastStateHandsOverMinusThree) {
  std::function<void()> cerrar;
  int mostradas = 0, intersticiales = 0;
  // Captured by reference, so switching it off further down changes the answer for the second
  // level.
  bool toca = true;
  EdicionManager::AnuncioPropioPendiente.Connect([&] { return toca; });
  EdicionManager::MostrarAnuncioPropio.Connect([&](std::function<void()> alCerrar) {
    ++mostradas;
    // The closing callback is kept instead of run, which lets the test decide when the ad goes
    // away.
    cerrar = std::move(alCerrar);
  });
  EdicionManager::PedirIntersticial.Connect([&](bool inmediato) {
    EXPECT_TRUE(inmediato);
    ++intersticiales;
  });
  // State 4 is the last of witch 1, hence -3 where her first change gives -2.
  Abrir("1-4");
  EXPECT_EQ(gm().puntuacion().Numero(), -3) << "her last state";
  while (!em()->terminado()) ColocarUna();
  Pasos(2);
  EXPECT_EQ(mostradas, 1);
  Animator* carcel = Object::Find("Carcel1")->GetComponent<Animator>();
  // Time passing alone must not start the celebration.
  Segundos(2);
  EXPECT_FALSE(carcel->IsInState("Celebrar")) << "waits for the ad to close";
  cerrar();
  cerrar();  // closed twice: still one ending
  Pasos(2);
  EXPECT_TRUE(carcel->IsInState("Celebrar"));
  ASSERT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 6));

  // No in-house ad due: a network interstitial is asked for and the end goes on at once.
  toca = false;
  Abrir("3-3");
  while (!em()->terminado()) ColocarUna();
  Pasos(3);
  EXPECT_EQ(intersticiales, 1);
  EXPECT_TRUE(Object::Find("Carcel3")->GetComponent<Animator>()->IsInState("Celebrar"));
}

TEST_F(EdicionTest, NoMatchingChangeBuildsTheFirstAndBadWitchNumbersAreKeptInRange) {
  LogCapture log;
  Abrir("");  // fresh saved data: witch 1 in state 1, so no change matches
  EXPECT_TRUE(log.Contains("no transformation for witch 1 leaving state 0"));
  // The fallback is the first change in the scene's list, whichever witch was asked for.
  const Transformacion& primera = em()->def().Transformaciones.front();
  ASSERT_FALSE(primera.Partes.empty());
  EXPECT_EQ(em()->contenedorParte(), primera.Partes.front().Parte.Get());
  EXPECT_TRUE(primera.Partes.front().Parte->activeSelf()) << "shown, so the scene can be finished";
  while (!em()->terminado()) ColocarUna();
  ASSERT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 8));

  // The game manager outlives the scene, so a timed call left from this ending could otherwise
  // fire during the next part of the test.
  KelvoraManager::Instance()->CancelInvoke();
  // There are six witches; 9 is brought down to 6.
  gm().SetBruja(9, 3);
  // Loaded directly: the manager already exists, and going through StartEdicion would choose a
  // witch again.
  engine_->LoadSceneNow("Edicion");
  Pasos(1);
  ASSERT_NE(em(), nullptr);
  EXPECT_EQ(em()->BrujaSeleccionada(), 6);
  EXPECT_EQ(em()->contenedorTransformacion().NumeroBruja, 6);
}

TEST_F(EdicionTest, TheBotBuildsEveryChangeOfEveryWitchByTouchesAlone) {
  // Last state of each witch, in order. Starting from state 2 this makes 3 + 4 + 5 + 4 + 4 + 4 =
  // 24 levels.
  const int ultimos[6] = {4, 5, 6, 5, 5, 5};
  for (int w = 1; w <= 6; ++w)
    for (int s = 2; s <= ultimos[w - 1]; ++s) {
      const std::string nivel = std::to_string(w) + "-" + std::to_string(s);
      Abrir(nivel);
      // Added to the opened scene and lost with it, so every level needs a new bot. It has 20 s of
      // scene time to reach the menu.
      engine_->activeScene().CreateObject("AutoplayBot").AddComponent<EdicionBot>();
      EXPECT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 20)) << nivel << " was not finished";
      // Keeps timed calls of the finished level from reaching the next one.
      KelvoraManager::Instance()->CancelInvoke();
    }
}

TEST_F(EdicionTest, WithoutTheGameManagerTheStartUpSceneLoads) {
  // Skips Abrir on purpose, so the scene wakes up without the manager that the start-up scene
  // would have created.
  engine_->LoadSceneNow("Edicion");
  Pasos(2);
  EXPECT_TRUE(EnEscena("company"));
}

}  // namespace

#include <filesystem>

#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/EdicionBrujas.h"

namespace {

// The witch on screen against a forest picture put in her place, in the same frame: the share
// of her box whose colour differs by more than a tenth in some channel.
float Diferencia(Engine& engine, const SdlOffscreenBackend& pantalla, int w, const std::string& dibujo) {
  Object& figura = Object::Find("Bruja" + std::to_string(w))->transform().Find("Figura")->gameObject();
  int ancho = 0, alto = 0;
  auto captura = [&] {
    // A step of zero seconds draws a new frame while animations stand still, so both captures show
    // the same moment.
    engine.Step(0);  // nothing moves: only what is drawn in her place changes
    const Vector3 c = figura.transform().position();
    // Half the width and half the height of the box around her centre, scaled with the figure.
    const float mx = 1.2f * edicion::kEscalaBruja, my = 1.6f * edicion::kEscalaBruja;
    const Vector2 a = Camera::Main()->WorldToScreen({c.x - mx, c.y - my, 0});
    const Vector2 b = Camera::Main()->WorldToScreen({c.x + mx, c.y + my, 0});
    std::vector<Color> px;
    // Both ends are cut to whole pixels before subtracting, to match the loops below. From 10.7 to
    // 20.2 they visit 10 columns, while cutting the difference of 9.5 would give 9 and shift each
    // row.
    ancho = static_cast<int>(b.x) - static_cast<int>(a.x);
    alto = static_cast<int>(b.y) - static_cast<int>(a.y);
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
        px.push_back(pantalla.PixelAtScreen(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    return px;
  };
  const std::vector<Color> bruja = captura();
  // Remembers just the children that were showing, so the ones already hidden stay hidden when she
  // is restored.
  std::vector<Object*> visibles;
  for (Transform* t : figura.transform().children())
    if (t->gameObject().activeSelf()) {
      visibles.push_back(&t->gameObject());
      t->gameObject().SetActive(false);
    }
  // Created after the children are hidden, so it is not among them; as a child of the figure it
  // takes her place and scale.
  Object& entera = engine.activeScene().CreateObject("Entera", &figura);
  entera.AddComponent<SpriteRenderer>().SetPicture(dibujo);
  entera.GetComponent<SpriteRenderer>()->SetSortingLayerName("Game");
  entera.GetComponent<SpriteRenderer>()->SetSortingOrder(1);
  const std::vector<Color> bosque = captura();
  // Hidden straight away, so it cannot appear in a later capture whenever the destruction takes
  // effect.
  entera.SetActive(false);
  Object::Destroy(&entera);
  for (Object* o : visibles) o->SetActive(true);
  // Edges drawn from one picture or from several differ in their antialiasing and by up to a
  // pixel in place: a pixel differs when its colour lies outside what the other frame shows
  // within a pixel of it (channel by channel, with a small tolerance).
  auto hallado = [&](const std::vector<Color>& en, int x, int y, Color c) {
    // Colour channels run from 0 to 1, so starting the lowest at 1 and the highest at 0 lets the
    // first sample replace both.
    float lo[3] = {1, 1, 1}, hi[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // At the border the nearest pixel inside is used again, so the index stays within the
        // frame.
        const int xx = std::clamp(x + dx, 0, ancho - 1), yy = std::clamp(y + dy, 0, alto - 1);
        const Color o = en[static_cast<size_t>(yy * ancho + xx)];
        const float v[3] = {o.r, o.g, o.b};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
      }
    const float v[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
      if (v[k] < lo[k] - 0.08f || v[k] > hi[k] + 0.08f) return false;
    return true;
  };
  int distintos = 0;
  for (int y = 0; y < alto; ++y)
    for (int x = 0; x < ancho; ++x) {
      const size_t i = static_cast<size_t>(y * ancho + x);
      // Compared both ways: a thin line drawn in one frame alone is missed from one side, because
      // its neighbours cover the plain colour, but not from the other.
      if (!hallado(bosque, x, y, bruja[i]) || !hallado(bruja, x, y, bosque[i])) ++distintos;
    }
  // An empty box counts as entirely different, so a witch outside the screen fails the checks that
  // expect a match.
  return bruja.empty() ? 1.f : static_cast<float>(distintos) / static_cast<float>(bruja.size());
}

// Each witch starts as the forest showed her and, once the child has placed every part, is the
// forest's picture of the state she has reached, for every change of every witch.
TEST_F(EdicionTest, TheWitchStartsAndEndsAsTheForestShowsHer) {
  std::string error;
  auto pantalla = SdlOffscreenBackend::Create(800, 450, &error);
  ASSERT_TRUE(pantalla) << error;
  // Taken before the pointer is moved into the engine. The backend stays at the same address, so
  // the reference is good for as long as this engine lives.
  const SdlOffscreenBackend& screen = *pantalla;
  engine_.reset();  // one engine at a time
  engine_ = std::make_unique<Engine>();
  ConfigureResources();
  InstallEngineSystems(*engine_, std::move(pantalla), true);
  RegisterGameScenes(*engine_);
  for (int w = 1; w <= 6; ++w)
    for (int s = 2; s <= edicion::UltimoEstado(w); ++s) {
      const std::string nivel = std::to_string(w) + "-" + std::to_string(s);
      SCOPED_TRACE(nivel);
      Abrir(nivel);
      // Lets the opening movement settle before pixels are compared.
      Segundos(0.5f);
      const std::string antes = edicion::DibujoBosque(w, s - 1), despues = edicion::DibujoBosque(w, s);
      // At most 0.4 % of the pixels may differ for a match, while a difference of over 2 % is
      // asked of the state not yet reached; the gap keeps the two answers apart.
      EXPECT_LT(Diferencia(*engine_, screen, w, antes), 0.004f) << "she starts as " << antes;
      EXPECT_GT(Diferencia(*engine_, screen, w, despues), 0.02f) << "and does not look finished yet";
      while (!em()->terminado()) ColocarUna();
      Segundos(0.5f);
      EXPECT_LT(Diferencia(*engine_, screen, w, despues), 0.004f) << "built, she is " << despues;
      KelvoraManager::Instance()->CancelInvoke();
    }
}

}  // namespace

namespace {

// Every change of every witch is 3 to 6 parts of the forest's next picture, each drawn at the
// size of its cut.
TEST(EdicionBrujas, EveryChangeIsThreeToSixPartsOfTheForestsNextPicture) {
  ConfigureResources();
  // Written out here and not taken from the code under test, so a lost or added picture is
  // noticed.
  const int ultimos[6] = {4, 5, 6, 5, 5, 5};
  for (int w = 1; w <= 6; ++w) {
    SCOPED_TRACE(w);
    ASSERT_EQ(edicion::UltimoEstado(w), ultimos[w - 1]);
    const edicion::BrujaCortada& b = edicion::Bruja(w);
    ASSERT_EQ(b.estados.size(), static_cast<size_t>(ultimos[w - 1]));
    for (const auto& estado : b.estados) {
      EXPECT_GE(estado.size(), 6u) << "every picture read and cut";
      // The states hold indices into `versiones`. A group name beginning with # marks shapes drawn
      // outside a group.
      for (int v : estado) EXPECT_NE(b.versiones[static_cast<size_t>(v)].grupo[0], '#') << "drawn outside a named group";
    }
    // Stops before the last state, which has no change leading out of it.
    for (int e = 1; e < edicion::UltimoEstado(w); ++e) {
      SCOPED_TRACE(e);
      const std::vector<int> partes = edicion::Cambio(w, e);
      EXPECT_GE(partes.size(), 3u);
      EXPECT_LE(partes.size(), 6u);
      for (int v : partes) {
        const edicion::VersionGrupo& p = b.versiones[static_cast<size_t>(v)];
        // `desde` is the first state showing this version, so a part of the change from e must
        // begin at e + 1.
        EXPECT_EQ(p.desde, e + 1) << p.grupo << " is new in the next picture";
        PicturePtr pic = PictureLibrary::Find(p.dibujo);
        ASSERT_TRUE(pic) << p.dibujo;
        // The part's picture, once loaded, must measure what the cut recorded, or the part would
        // not fit its place on the witch.
        EXPECT_NEAR(pic->worldSize().x, p.tamanno.x, 1e-4f);
        EXPECT_NEAR(pic->worldSize().y, p.tamanno.y, 1e-4f);
      }
    }
    // State 0 and the last state give an empty list, not an error.
    EXPECT_TRUE(edicion::Cambio(w, 0).empty());
    EXPECT_TRUE(edicion::Cambio(w, edicion::UltimoEstado(w)).empty());
  }
}

// A group's cut holds everything it may draw (outline included) and nothing outside the picture.
TEST(EdicionBrujas, AGroupIsCutToAllItMayDraw) {
  auto svg = [](const std::string& cuerpo) {
    // The view box is twice the size in pixels, so two units make one pixel; mixing up the two
    // would show in the results.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"50\" height=\"50\" viewBox=\"0 0 100 100\">" + cuerpo + "</svg>";
  };
  // The circle of radius 10 at (20, 30) with a 4 wide outline reaches 12 to each side: 8 to 32 and
  // 18 to 42. The curve spans 11 to 41, with its control point, and is widened to whole pixels: 10
  // to 42. The polygon is trimmed at the picture's edge. Arcs and moved groups are not measured
  // and keep the whole picture.
  struct Caso {
    const char* nombre;
    std::string cuerpo;
    float x0, y0, x1, y1;  // the cut, view-box units
  } casos[] = {
      {"a circle and its outline", "<g id=\"a\"><circle cx=\"20\" cy=\"30\" r=\"10\" stroke=\"#000\" stroke-width=\"4\"/></g>", 8, 18, 32, 42},
      {"a relative path with a curve, on whole pixels", "<g id=\"a\"><path d=\"m11,11 l20,0 q10,10 0,20 z\"/></g>", 10, 10, 42, 32},
      {"an ellipse and a rect", "<g id=\"a\"><ellipse cx=\"50\" cy=\"50\" rx=\"10\" ry=\"4\"/><rect x=\"70\" y=\"70\" width=\"6\" height=\"8\"/></g>", 40, 46, 76, 78},
      {"a polygon past the edge", "<g id=\"a\"><polygon points=\"90,-10 120,50 80,40\"/></g>", 80, 0, 100, 50},
      {"an arc", "<g id=\"a\"><path d=\"M10,10 A5,5 0 0 1 20,20\"/></g>", 0, 0, 100, 100},
      {"a moved group", "<g id=\"a\" transform=\"translate(5,5)\"><circle cx=\"20\" cy=\"20\" r=\"2\"/></g>", 0, 0, 100, 100},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    edicion::DibujoSvg d;
    ASSERT_TRUE(edicion::LeerDibujo(svg(c.cuerpo), d));
    ASSERT_EQ(d.grupos.size(), 1u);
    Vector2 tamanno, lugar;
    const std::string parte = edicion::SvgDeGrupo(d, d.grupos[0], &tamanno, &lugar);
    // Units to pixels is a half, and 100 pixels make one world unit: the circle's 24 units come to
    // 0.12.
    EXPECT_NEAR(tamanno.x, (c.x1 - c.x0) / 2 / 100, 1e-5f);
    EXPECT_NEAR(tamanno.y, (c.y1 - c.y0) / 2 / 100, 1e-5f);
    // The place is measured from the picture's centre: for the circle (20 - 50) / 2 / 100 = -0.15.
    EXPECT_NEAR(lugar.x, ((c.x0 + c.x1) / 2 - 50) / 2 / 100, 1e-5f);
    // Subtracted the other way round because y grows downwards in SVG and upwards in the world;
    // the circle gets (50 - 30) / 2 / 100 = 0.1.
    EXPECT_NEAR(lugar.y, (50 - (c.y0 + c.y1) / 2) / 2 / 100, 1e-5f);
    edicion::DibujoSvg cortado;
    // The cut is itself a readable picture, and its view box keeps the original coordinates by
    // starting at the cut's corner.
    ASSERT_TRUE(edicion::LeerDibujo(parte, cortado)) << parte;
    EXPECT_FLOAT_EQ(cortado.vx, c.x0);
    EXPECT_FLOAT_EQ(cortado.vy, c.y0);
  }

  edicion::DibujoSvg d;
  std::string error;
  EXPECT_FALSE(edicion::LeerDibujo("not a picture", d, &error));
  // A width and a height without a view box are not enough to read a picture.
  EXPECT_FALSE(edicion::LeerDibujo("<svg width=\"5\" height=\"5\"/>", d, &error));
  EXPECT_EQ(error, "no view box or size");
  // The same `d` is used after two failed reads, and must hold just this picture's groups.
  ASSERT_TRUE(edicion::LeerDibujo(svg("<circle cx=\"5\" cy=\"5\" r=\"1\"/><g id=\"b\"><rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></g>"
                                      "<g id=\"vacio\"></g>"),
                                  d));
  ASSERT_EQ(d.grupos.size(), 2u) << "an empty group draws nothing";
  EXPECT_EQ(d.grupos[0].id, "#0") << "drawn outside a group: a group of its own";
  EXPECT_EQ(d.grupos[1].id, "b");
}

}  // namespace
