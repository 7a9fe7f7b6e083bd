// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the real level scene headless: the engine systems the game runs with, a throwaway saved
// store, the start-up scene for the game manager, then "Gameplay" with a level the test shapes.
// Helpers step frames, script touches and move the hero onto pieces the way a finger would get
// it there, so every catch and hit goes through the scene's own physics contacts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "gameplay/GroupController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ShapeController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/SceneTest.h"

namespace kelvora::testing {

inline constexpr float kDt = test_support::kPasoEscena;

/// A level entry: what, colour rule, how many, pieces, objects before and after.
inline Grupo Entrada(std::string forma, std::string color, int cantidad, int tamanno, std::string antes = "",
                     std::string despues = "") {
  return Grupo{std::move(forma), std::move(color), cantidad, tamanno, std::move(antes), std::move(despues)};
}

class GameplayTest : public test_support::SceneTest {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Input::Reset();
    platform::Random::SeedForTests(1234);
    platform::AnalyticsSink::SetRecording(true);
    platform::AnalyticsSink::ClearRecorded();
    DataManager::SetTutorial(0, 1);
    for (int p = 1; p <= 3; ++p) DataManager::SetTutorial(p, 1);
    engine_ = std::make_unique<platform::Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(1920, 1080), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
    // The forest reads and clears the level's handover as it opens; these tests read the
    // handover itself, so "Menu" is an empty stand-in here (the menu's tests play the real one).
    engine_->RegisterScene("Menu", [](platform::Scene&) {});
  }
  void TearDown() override {
    engine_.reset();
    platform::Time::SetTimeScale(1);
    platform::Input::Reset();
    platform::AnalyticsSink::SetRecording(false);
  }

  /// Starts a level: mode 0 easy / 1 normal, character, and the group list and objective given.
  void Jugar(std::vector<Grupo> grupos, int objetivo, int modo = 0, int personaje = 0, int minijuego = 0,
             std::string nivel = "1-1", int movimiento = 0) {
    LevelRunOptions o;
    o.level = nivel;
    o.mode = modo;
    o.character = personaje;
    o.prepare = [grupos, objetivo, minijuego, movimiento](KelvoraManager& gm) {
      ASSERT_TRUE(gm.DefinicionNivel().has_value());
      ContenedorGrupos hecho = *gm.DefinicionNivel();
      hecho.Grupos = grupos;
      hecho.ObjetivoFacil = hecho.ObjetivoNormal = objetivo;
      hecho.MovimientoVertical = movimiento;
      hecho.Minijuego = minijuego;
      gm.SetDefinicionNivel(std::move(hecho));
      gm.SetObjetivo(0, 0);
    };
    std::string error;
    ASSERT_TRUE(StartLevel(*engine_, o, kDt, &error)) << error;
    lm_ = LevelManager::Instance();
    ASSERT_NE(lm_, nullptr);
    Pasos(1);
    ASSERT_NE(Heroe(), nullptr);
  }

  LevelManager& lm() { return *lm_; }
  KelvoraManager& gm() { return *KelvoraManager::Instance(); }
  PlayerController* Heroe() {
    platform::Object* a = lm_ ? lm_->GetAvatar() : nullptr;
    return a ? a->GetComponentInChildren<PlayerController>() : nullptr;
  }

  /// Laid-out groups, in the order of their x.
  std::vector<GroupController*> Grupos() {
    std::vector<GroupController*> out;
    for (auto& o : engine_->activeScene().objects())
      if (auto* g = o->GetComponent<GroupController>()) out.push_back(g);
    std::sort(out.begin(), out.end(), [](GroupController* a, GroupController* b) {
      return a->transform().position().x < b->transform().position().x;
    });
    return out;
  }

  /// Puts the hero onto `pieza` and lets the contact and the piece's journey run.
  void Tocar(ShapeController& pieza, float despues = 1.5f) {
    auto& t = Heroe()->transform();
    t.SetPosition(pieza.transform().position());
    Pasos(2);
    Aparcar();
    Segundos(despues);
  }
  /// Moves the hero back to its place, away from everything.
  void Aparcar() {
    Heroe()->transform().SetPosition({-6, Heroe()->suelo(), 0});
  }
  /// Waits until the group has been shown by the wake zone.
  bool EsperarVisible(GroupController& g) {
    return Hasta([&] { return !g.Piezas().empty() && g.Piezas().front()->visible(); }, 20);
  }

  using SceneTest::Dedo;
  /// The steering finger held at a world point this frame (begun the first time).
  static void Dedo(platform::Vector3 mundo, bool empieza) {
    Dedo(0, empieza ? platform::TouchPhase::Began : platform::TouchPhase::Moved, mundo);
  }
  static void Soltar(platform::Vector3 mundo) { Dedo(0, platform::TouchPhase::Ended, mundo); }
  /// Taps an on-screen object by its name.
  void Pulsar(const std::string& nombre) {
    platform::Object* o = platform::Object::Find(nombre);
    ASSERT_NE(o, nullptr) << nombre;
    Tap(o->transform().position());
  }
  /// Where a finger pops a rising balloon: the middle of its round body.
  static platform::Vector3 CentroGlobo(platform::Object& globo) {
    return globo.transform().Find("FX_Globo")->position();
  }
  /// On screen: inside the camera's view, half a unit in from its edges.
  static bool EnPantalla(platform::Vector3 p) {
    const platform::Camera* cam = platform::Camera::Main();
    const platform::Vector2 h = cam ? cam->halfExtents() - platform::Vector2{0.5f, 0.5f} : platform::Vector2{8, 4};
    return p.x > -h.x && p.x < h.x && p.y > -h.y && p.y < h.y;
  }
  /// No balloon drawn in front of `globo` (made after it) covers its centre: a tap there reaches it.
  static bool Descubierto(platform::Object& globo, const std::vector<platform::Ref<platform::Object>>& todos) {
    const platform::Vector3 c = CentroGlobo(globo);
    bool delante = false;
    for (const auto& g : todos) {
      if (g.Get() == &globo) {
        delante = true;
        continue;
      }
      if (!delante || !g) continue;
      for (platform::Collider* col : g->GetComponents<platform::Collider>())
        if (col->isActiveAndEnabled() && col->OverlapPoint(c.xy())) return false;
    }
    return true;
  }

  /// Catches `n` pooled minigame shapes as they come in; the fed animals are kept harmless
  /// meanwhile. Returns how many were caught.
  int AtraparMinijuego(int n) {
    const bool gigante = Heroe()->Gigante;
    Heroe()->Gigante = true;
    int atrapadas = 0;
    for (int intento = 0; intento < 2400 && atrapadas < n; ++intento) {
      Pasos(1);
      for (auto& ref : lm_->formasMinijuego()) {
        auto* g = ref ? ref->GetComponent<GroupController>() : nullptr;
        ShapeController* p = g ? g->Piezas()[0] : nullptr;
        if (p && p->visible() && p->colliderActivo() && !p->volando() && p->transform().position().x < 8 &&
            p->transform().position().x > -8) {
          Tocar(*p, 0.05f);
          ++atrapadas;
          break;
        }
      }
    }
    Heroe()->Gigante = gigante;
    return atrapadas;
  }
  /// Brings a pooled ground animal of the minigame onto the hero, then back off the screen.
  void GolpeDeAnimal(std::size_t i) {
    platform::Object& gato = *lm_->gatosMinijuego().at(i % lm_->gatosMinijuego().size());
    platform::Object& cuerpo = gato.transform().Find("Cuerpo")->gameObject();
    const platform::Vector3 desfase = cuerpo.transform().position() - gato.transform().position();
    gato.transform().SetPosition(Heroe()->transform().position() - desfase);
    Pasos(2);
    gato.transform().SetPosition({0, -20, 0});
    Pasos(1);
  }

  std::vector<platform::AnalyticsEvent> Eventos(const std::string& nombre) {
    std::vector<platform::AnalyticsEvent> out;
    for (auto& e : platform::AnalyticsSink::Recorded())
      if (e.name == nombre) out.push_back(e);
    return out;
  }
  static std::string Resultado(const platform::AnalyticsEvent& e) {
    for (auto& [k, v] : e.params)
      if (k == "resultado") return std::get<std::string>(v);
    return {};
  }

  /// A one-burst effect for pool tests.
  static platform::Template plantillaFx() {
    return {"FxPrueba", [](platform::Object& root) {
              auto& fx = root.AddComponent<platform::ParticleEffect>();
              fx.settings.duration = 5;
              fx.settings.loop = true;
            }};
  }

  LevelManager* lm_ = nullptr;
};

}  // namespace kelvora::testing
