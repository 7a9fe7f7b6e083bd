// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the real "Menu" scene headless: the game's engine systems, a throwaway saved store, the
// start-up scene for the game manager, then the menu with whatever handover the test sets.
// Touches go through the engine's own input and picking, as a finger's would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/SceneBots.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "language/MusicManager.h"
#include "language/VoiceManager.h"
#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Preferences.h"
#include "platform/services/UrlOpener.h"
#include "scenes/SceneRegistry.h"

namespace kelvora::testing {

inline constexpr float kDt = 1.f / 60.f;
using Estado = MenuManager::EstadosMenu;

// A stand-in scene that goes straight back to the menu.
class VuelveAlMenu : public platform::Component {
protected:
  void Start() override { LoadScene("Menu"); }
};

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Input::Reset();
    platform::Random::SeedForTests(77);
    platform::AnalyticsSink::SetRecording(true);
    platform::AnalyticsSink::ClearRecorded();
    platform::UrlOpener::SetRecording(true);
    platform::UrlOpener::ClearOpened();
    MenuEnlaces::Reset();
    DataManager::SetCinematica(1);
    // The rate offer stays away unless a test asks for it.
    DataManager::OfrecerValorar(false);
  }
  void TearDown() override {
    engine_.reset();
    DisconnectLayers();
    platform::Time::SetTimeScale(1);
    platform::Input::Reset();
    platform::AnalyticsSink::SetRecording(false);
    platform::UrlOpener::SetRecording(false);
    MenuEnlaces::Reset();
  }

public:
  /// Brings up the game manager, lets `antes` shape it, then opens the menu at `ancho` x `alto`.
  void Abrir(ResultadoEscena puntuacion = {}, std::function<void(KelvoraManager&)> antes = nullptr, int ancho = 1920,
             int alto = 1080) {
    engine_ = std::make_unique<platform::Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(ancho, alto), true);
    platform::Input::SetScreenSize(static_cast<float>(ancho), static_cast<float>(alto));
    ConnectLayers();
    RegisterGameScenes(*engine_);
    engine_->LoadSceneNow("company");
    engine_->Step(kDt);
    gm = KelvoraManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->CancelInvoke("cargarMenu");
    gm->GuardarPuntuacion(puntuacion);
    if (antes) antes(*gm);
    engine_->LoadSceneNow("Menu");
    Paso();
    menu = MenuManager::Instance();
    ASSERT_NE(menu, nullptr);
  }

  void Paso(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(kDt);
  }
  void Segundos(float s) { Paso(static_cast<int>(s / kDt + 0.5f)); }

  platform::Object* Objeto(const std::string& nombre) const { return platform::Object::FindIncludingInactive(nombre); }

  platform::Vector2 Pantalla(const platform::Object& o) const {
    return platform::Camera::Main()->WorldToScreen(o.transform().position());
  }
  /// A finger down on the object this frame and up the next.
  void Tocar(const platform::Object& o, int dedo = 0) {
    const platform::Vector2 p = Pantalla(o);
    platform::Input::FeedTouch(dedo, platform::TouchPhase::Began, p);
    Paso();
    platform::Input::FeedTouch(dedo, platform::TouchPhase::Ended, p);
    Paso();
  }
  void Tocar(const std::string& nombre) {
    platform::Object* o = Objeto(nombre);
    ASSERT_NE(o, nullptr) << nombre;
    Tocar(*o);
  }
  void Atras() {
    platform::Input::FeedKey(platform::Key::Escape, true);
    Paso();
    platform::Input::FeedKey(platform::Key::Escape, false);
    Paso();
  }
  /// Camera moves and panels take under a second and a half.
  void Asentar() { Segundos(1.5f); }

  Estado estado() const { return menu->estado(); }
  int EstadoAnimador() const { return menu->gameObject().GetComponent<platform::Animator>()->GetInteger("Estado"); }

  /// The theme playing now, "" for none.
  std::string TemaSonando() const {
    MusicManager* mm = MusicManager::Instance();
    if (!mm) return "";
    for (const auto& t : mm->Temas)
      if (t.Sonando) return t.Nombre;
    return "";
  }

  /// One-shot plays so far of the effect (its clip is "efectos/<name>").
  int Sonidos(const std::string& efecto) const {
    auto* audio = engine_->GetSystem<platform::AudioSystem>();
    auto* null = dynamic_cast<platform::NullAudioBackend*>(&audio->backend());
    int n = 0;
    for (const auto& e : null->EventsOf(platform::AudioEvent::Kind::Play))
      if (e.oneShot && e.clip.find(efecto) != std::string::npos) ++n;
    return n;
  }

  /// Turns the bots of every scene on, with stand-ins for the credits and the age entry that go
  /// straight back to the menu; the names of the scenes loaded from then on, in order.
  const std::vector<std::string>& JugarConBots() {
    for (const char* nombre : {"creditos", "EleccionNivel"})
      engine_->RegisterScene(nombre, [](platform::Scene& s) { s.CreateObject("Vuelta").AddComponent<VuelveAlMenu>(); });
    escenas_.clear();
    engine_->OnSceneLoaded([this](platform::Scene& s) { escenas_.push_back(s.name()); });
    EnableSceneBots(*engine_);
    return escenas_;
  }

  std::unique_ptr<platform::Engine> engine_;
  KelvoraManager* gm = nullptr;
  MenuManager* menu = nullptr;

private:
  std::vector<std::string> escenas_;
};

}  // namespace kelvora::testing
