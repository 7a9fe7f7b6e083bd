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
#include "zone/EdicionManager.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;

class EdicionTest : public ::testing::Test {
protected:
  void SetUp() override {
    Preferences::OpenAt(":memory:");
    Input::Reset();
    Random::SeedForTests(5);
    EdicionManager::SetAnuncios({});
    engine_ = std::make_unique<Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<NullBackend>(1920, 1080), true);
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    EdicionManager::SetAnuncios({});
    engine_.reset();
    Time::SetTimeScale(1);
    Input::Reset();
  }

  void Abrir(const std::string& nivel) {
    std::string error;
    ASSERT_TRUE(StartEdicion(*engine_, nivel, kDt, &error)) << error;
    ASSERT_NE(em(), nullptr);
  }
  EdicionManager* em() const { return EdicionManager::Instance(); }
  KelvoraManager& gm() const { return *KelvoraManager::Instance(); }
  void Pasos(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kDt);
  }
  void Segundos(float s) { Pasos(static_cast<int>(s / kDt + 0.5f)); }
  bool Hasta(const std::function<bool()>& cond, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
      if (cond()) return true;
      engine_->Step(kDt);
    }
    return cond();
  }

  static Vector2 Pantalla(Vector3 mundo) { return Camera::Main()->WorldToScreen(mundo); }
  void Dedo(int dedo, TouchPhase fase, Vector3 mundo) {
    Input::FeedTouch(dedo, fase, Pantalla(mundo));
    Pasos(1);
  }
  Object& Parte() const { return *em()->contenedorParte.Get(); }
  Vector3 PosParte() const { return Parte().transform().position(); }
  /// A point well away from the witch and from every part.
  Vector3 Lejos() const {
    const Vector3 w = em()->AnimadoresBrujas[static_cast<size_t>(em()->BrujaSeleccionada - 1)]->transform().position();
    return {w.x, w.y + 4.6f, 0};
  }
  /// Drags the part in play with one finger onto the witch and waits until it is placed.
  void ColocarUna(int dedo = 0) {
    const int antes = em()->paso;
    Dedo(dedo, TouchPhase::Began, PosParte());
    Dedo(dedo, TouchPhase::Moved, em()->destinoFinalParte);
    Dedo(dedo, TouchPhase::Ended, em()->destinoFinalParte);
    ASSERT_TRUE(Hasta([&] { return em()->paso > antes || em()->terminado(); }, 3));
  }
  int Fanfarrias() const {
    auto& audio = static_cast<NullAudioBackend&>(engine_->GetSystem<AudioSystem>()->backend());
    int n = 0;
    for (const AudioEvent& e : audio.EventsOf(AudioEvent::Kind::Play))
      if (e.clip.find("Fanfarria") != std::string::npos) ++n;
    return n;
  }
  bool EnEscena(const std::string& nombre) const { return engine_->activeScene().name() == nombre; }

  std::unique_ptr<Engine> engine_;
};

TEST_F(EdicionTest, APartDraggedOntoTheWitchIsPlacedWithoutLiftingTheFinger) {
  Abrir("2-3");
  EXPECT_EQ(em()->BrujaSeleccionada, 2);
  EXPECT_EQ(em()->EstadoBruja, 2) << "the state she is leaving";
  ASSERT_EQ(em()->contenedorTransformacion.Partes.size(), 3u);
  for (const ParteBruja& p : em()->contenedorTransformacion.Partes) EXPECT_TRUE(p.Parte->activeSelf());
  Object& parte = Parte();
  Object& enLaBruja = *em()->contenedorTransformacion.Partes[0].Destino.Get();
  EXPECT_FALSE(enLaBruja.activeSelf()) << "not yet part of her look";

  Dedo(0, TouchPhase::Began, PosParte());
  // The finger slides onto the witch and stays down.
  const Vector3 desde = PosParte();
  for (int i = 1; i <= 20; ++i) {
    Dedo(0, TouchPhase::Moved, Vector3::Lerp(desde, em()->destinoFinalParte, static_cast<float>(i) / 20));
    if (em()->colocado) break;
  }
  EXPECT_TRUE(em()->colocado) << "placed as soon as the finger reached her";
  ASSERT_TRUE(Hasta([&] { return em()->paso == 1; }, 2));
  EXPECT_FALSE(parte.activeSelf()) << "the dragged part went into her";
  Pasos(2);
  EXPECT_TRUE(enLaBruja.activeSelf()) << "and shows on her";
  EXPECT_EQ(Fanfarrias(), 1);
  EXPECT_TRUE(Object::Find("FxParteColocada")->GetComponent<ParticleEffect>()->isPlaying());
  Segundos(1.6f);
  EXPECT_TRUE(Object::Find("FX_Grupo1")->GetComponent<ParticleEffect>()->isPlaying()) << "the star bursts follow";
  EXPECT_NE(&Parte(), &parte) << "the next part is in play";
  Dedo(0, TouchPhase::Ended, em()->destinoFinalParte);
  EXPECT_FALSE(em()->arrastrando) << "lifting the finger later moves nothing";
}

TEST_F(EdicionTest, LetGoAwayFromTheWitchItFliesBackWhereItStarted) {
  Abrir("1-2");
  const Vector3 inicio = PosParte();
  Dedo(0, TouchPhase::Began, inicio);
  const Vector3 lejos = Lejos();
  for (int i = 0; i < 30; ++i) Dedo(0, TouchPhase::Moved, lejos);
  EXPECT_LT(Vector3::Distance(PosParte(), {lejos.x, lejos.y, 0}), 0.05f) << "it follows the finger";
  Dedo(0, TouchPhase::Ended, lejos);
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando; }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
  EXPECT_EQ(em()->paso, 0);

  // Picked up again where it was dropped last, it still goes back to where it started.
  Dedo(0, TouchPhase::Began, PosParte());
  for (int i = 0; i < 30; ++i) Dedo(0, TouchPhase::Moved, lejos);
  Dedo(0, TouchPhase::Ended, lejos);
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando; }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
}

TEST_F(EdicionTest, OnlyTheFirstFingerMovesThePartAndAVanishedFingerSendsItBack) {
  Abrir("1-2");
  const Vector3 inicio = PosParte();
  const Vector3 lejos = Lejos();
  Dedo(1, TouchPhase::Began, inicio);
  Dedo(1, TouchPhase::Moved, lejos);
  // A second finger on another part, then over the witch: it takes nothing over.
  const Vector3 otra = em()->contenedorTransformacion.Partes[1].Parte->transform().position();
  Input::FeedTouch(1, TouchPhase::Moved, Pantalla(lejos));
  Dedo(2, TouchPhase::Began, otra);
  Input::FeedTouch(1, TouchPhase::Moved, Pantalla(lejos));
  Dedo(2, TouchPhase::Moved, em()->destinoFinalParte);
  EXPECT_FALSE(em()->colocado);
  EXPECT_EQ(Object::Find("EdicionInput")->GetComponent<EdicionInput>()->_idToque, 2) << "still held by the first finger";
  // The first finger goes away without an end phase (the system lost it).
  Input::Reset();
  Pasos(1);
  ASSERT_TRUE(Hasta([&] { return !em()->arrastrando; }, 2));
  EXPECT_LT(Vector3::Distance(PosParte(), {inicio.x, inicio.y, 0}), 1e-4f);
  EXPECT_EQ(Object::Find("EdicionInput")->GetComponent<EdicionInput>()->_idToque, -1);
}

TEST_F(EdicionTest, TheMouseDragsToo) {
  Abrir("1-2");
  EXPECT_FALSE(Input::TouchesAsMouse()) << "touches and the mouse are read apart here";
  Input::FeedMouseButton(0, true, Pantalla(PosParte()));
  Pasos(1);
  Input::FeedMouseMove(Pantalla(em()->destinoFinalParte));
  Pasos(1);
  EXPECT_TRUE(em()->colocado);
  Input::FeedMouseButton(0, false, Pantalla(em()->destinoFinalParte));
  ASSERT_TRUE(Hasta([&] { return em()->paso == 1; }, 2));
}

TEST_F(EdicionTest, ThePointingHandShowsAfterFiveSecondsWithoutAPartHeld) {
  Abrir("1-2");
  Animator* dedo = Object::FindIncludingInactive("dedo")->GetComponent<Animator>();
  Segundos(4.8f);
  EXPECT_FALSE(dedo->GetBool("Mostrar"));
  Segundos(0.4f);
  EXPECT_TRUE(dedo->GetBool("Mostrar"));
  Pasos(1);
  EXPECT_TRUE(Object::FindIncludingInactive("Mano")->activeSelf());
  Dedo(0, TouchPhase::Began, PosParte());
  EXPECT_FALSE(dedo->GetBool("Mostrar")) << "hidden as soon as a part is held";
  Dedo(0, TouchPhase::Ended, Lejos());
  Segundos(3);
  EXPECT_FALSE(dedo->GetBool("Mostrar")) << "the wait starts again";
}

TEST_F(EdicionTest, TheFirstWitchsFirstChangeEndsWithoutAnAdAndGoesBackWithMinusTwo) {
  int preguntas = 0;
  EdicionManager::SetAnuncios({[&] {
                                 ++preguntas;
                                 return true;
                               },
                               [&](std::function<void()>) { ++preguntas; }, [&](bool) { ++preguntas; }});
  Abrir("1-2");
  EXPECT_EQ(gm()._puntuacion, -2);
  Animator* carcel = Object::Find("Carcel1")->GetComponent<Animator>();
  for (int i = 0; i < 3; ++i) ColocarUna();
  EXPECT_TRUE(em()->terminado());
  Pasos(2);
  EXPECT_EQ(preguntas, 0) << "no ad at all";
  EXPECT_TRUE(carcel->IsInState("Celebrar"));
  EXPECT_TRUE(Object::Find("EdicionManager")->GetComponent<Animator>()->IsInState("Fin"));
  // A tap during the closing animation changes nothing.
  Dedo(0, TouchPhase::Began, em()->destinoFinalParte);
  Dedo(0, TouchPhase::Ended, em()->destinoFinalParte);
  ASSERT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 6));
  EXPECT_TRUE(EdicionEnded());
  EXPECT_EQ(gm()._puntuacion, -2);
  EXPECT_TRUE(Input::TouchesAsMouse()) << "the next scene gets touches as the mouse back";
}

TEST_F(EdicionTest, LaterChangesShowTheAdFirstAndALastStateHandsOverMinusThree) {
  std::function<void()> cerrar;
  int mostradas = 0, intersticiales = 0;
  bool toca = true;
  EdicionManager::SetAnuncios({[&] { return toca; },
                               [&](std::function<void()> alCerrar) {
                                 ++mostradas;
                                 cerrar = std::move(alCerrar);
                               },
                               [&](bool inmediato) {
                                 EXPECT_TRUE(inmediato);
                                 ++intersticiales;
                               }});
  Abrir("1-4");
  EXPECT_EQ(gm()._puntuacion, -3) << "her last state";
  while (!em()->terminado()) ColocarUna();
  Pasos(2);
  EXPECT_EQ(mostradas, 1);
  Animator* carcel = Object::Find("Carcel1")->GetComponent<Animator>();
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
  const Transformacion& primera = em()->Transformaciones.front();
  ASSERT_FALSE(primera.Partes.empty());
  EXPECT_EQ(em()->contenedorParte.Get(), primera.Partes.front().Parte.Get());
  EXPECT_TRUE(primera.Partes.front().Parte->activeSelf()) << "shown, so the scene can be finished";
  while (!em()->terminado()) ColocarUna();
  ASSERT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 8));

  KelvoraManager::Instance()->CancelInvoke();
  gm().BrujaSeleccionada = 9;
  gm().EstadoBruja = 3;
  engine_->LoadSceneNow("Edicion");
  Pasos(1);
  ASSERT_NE(em(), nullptr);
  EXPECT_EQ(em()->BrujaSeleccionada, 6);
  EXPECT_EQ(em()->contenedorTransformacion.NumeroBruja, 6);
}

TEST_F(EdicionTest, TheBotBuildsEveryChangeOfEveryWitchByTouchesAlone) {
  const int ultimos[6] = {4, 5, 6, 5, 5, 5};
  for (int w = 1; w <= 6; ++w)
    for (int s = 2; s <= ultimos[w - 1]; ++s) {
      const std::string nivel = std::to_string(w) + "-" + std::to_string(s);
      Abrir(nivel);
      engine_->activeScene().CreateObject("AutoplayBot").AddComponent<EdicionBot>();
      EXPECT_TRUE(Hasta([&] { return EnEscena("Menu"); }, 20)) << nivel << " was not finished";
      KelvoraManager::Instance()->CancelInvoke();
    }
}

TEST_F(EdicionTest, WithoutTheGameManagerTheStartUpSceneLoads) {
  engine_->LoadSceneNow("Edicion");
  Pasos(2);
  EXPECT_TRUE(EnEscena("company"));
}

}  // namespace

#include <filesystem>

#include "scenes/EdicionBrujas.h"

namespace {

TEST(EdicionBrujas, EveryChangeHasThreeToSixPartsAndEveryPictureExists) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::path(KELVORA_SOURCE_DIR) / "assets/pictures";
  const int ultimos[6] = {4, 5, 6, 5, 5, 5};
  for (int w = 1; w <= 6; ++w) {
    EXPECT_EQ(edicion::UltimoEstado(w), ultimos[w - 1]) << w;
    EXPECT_TRUE(fs::exists(raiz / (edicion::DibujoBase(w) + ".svg"))) << w;
    std::set<std::string> nombres;
    for (int e = 1; e < edicion::UltimoEstado(w); ++e) {
      const auto partes = edicion::Cambio(w, e);
      EXPECT_GE(partes.size(), 3u) << w << "-" << e;
      EXPECT_LE(partes.size(), 6u) << w << "-" << e;
      for (const auto& p : partes) {
        EXPECT_TRUE(nombres.insert(p.nombre).second) << "witch " << w << " gets " << p.nombre << " twice";
        EXPECT_TRUE(fs::exists(raiz / (p.dibujo + ".svg"))) << p.dibujo;
      }
    }
    EXPECT_TRUE(edicion::Cambio(w, 0).empty());
    EXPECT_TRUE(edicion::Cambio(w, edicion::UltimoEstado(w)).empty());
  }
}

}  // namespace

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/render/Palette.h"
#include "platform/render/PictureLibrary.h"

namespace {

std::string Hex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return buf;
}

// The witches' pictures keep the look: palette colours only, nothing the rasterizer cannot draw,
// something visible, and the size the part table places them at.
TEST(EdicionBrujas, PicturesKeepThePaletteAndTheSizesTheTableGives) {
  namespace fs = std::filesystem;
  const std::string raiz = std::string(KELVORA_SOURCE_DIR) + "/assets/pictures";
  std::set<std::string> paleta;
  for (Color c : Palette::GameColors) paleta.insert(Hex(c));
  for (Color c : {Palette::Outline, Palette::Panel, Palette::PanelEdge, Palette::TextLight, Palette::ButtonDisabled,
                  Palette::Accent})
    paleta.insert(Hex(c));
  int dibujos = 0;
  for (const auto& entrada : fs::directory_iterator(raiz + "/edicion")) {
    SCOPED_TRACE(entrada.path().filename().string());
    std::ifstream in(entrada.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string texto = ss.str();
    for (const char* prohibido : {"<text", "<filter", "<mask", "<clipPath", "<style", "<image", "Gradient"})
      EXPECT_EQ(texto.find(prohibido), std::string::npos) << prohibido;
    for (std::size_t i = texto.find('#'); i != std::string::npos; i = texto.find('#', i + 1)) {
      std::string h = texto.substr(i, 7);
      for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_TRUE(paleta.count(h)) << "colour outside the palette: " << h;
    }
    ++dibujos;
  }
  EXPECT_GT(dibujos, 50);
  ConfigureResources();  // the game's own picture roots
  for (int w = 1; w <= 6; ++w)
    for (int e = 1; e < edicion::UltimoEstado(w); ++e)
      for (const auto& p : edicion::Cambio(w, e)) {
        SCOPED_TRACE(p.dibujo);
        PicturePtr pic = PictureLibrary::Find(p.dibujo);
        ASSERT_TRUE(pic);
        EXPECT_NEAR(pic->worldSize().x, p.tamanno.x, 0.01f);
        EXPECT_NEAR(pic->worldSize().y, p.tamanno.y, 0.01f);
        TexturePtr raster = pic->Raster(pic->pixelSize().y);
        ASSERT_TRUE(raster);
        int visibles = 0, total = 0;
        for (int y = 0; y < raster->height(); y += 2)
          for (int x = 0; x < raster->width(); x += 2, ++total)
            if (raster->PixelAt(x, y).a > 0.05f) ++visibles;
        EXPECT_GT(visibles, total / 10) << "almost nothing drawn";
      }
}

}  // namespace
