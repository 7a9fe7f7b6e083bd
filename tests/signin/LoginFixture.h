// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in panel as a parent meets it: the real start-up scene and forest menu, the overlay
// the start-up scene builds, and touches and key presses fed to the engine's input. Requests go
// to a loopback server that counts them and answers what a test scripts (or to a real
// kelvora-server in the end-to-end tests).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/DataManager.h"
#include "language/LocalizationManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUICodeInputController.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIMainButtonController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUIWindow.h"
#include "platform/base/Settings.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace kelvora::testing {

using W = LoginUIWindowType;
using P = LoginUIPopUpStrings;

class LoginTest : public MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    platform::Settings::SetInstance(
        std::make_unique<platform::SettingsStore>([](const std::string&) { return std::nullopt; }));
    ASSERT_TRUE(platform::Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
    platform::Settings::Set("server.base_url", server.Url(""));
    DataManager::SetIdioma("es");
  }
  void TearDown() override {
    MenuTest::TearDown();
    platform::Settings::SetInstance(nullptr);
    LocalizationManager::SetLanguage("es");
  }

  /// The forest menu with the overlay, at the given screen size.
  void AbrirMenu(int ancho = 1920, int alto = 1080) {
    Abrir({}, nullptr, ancho, alto);
    platform::Object* ui = Objeto("LoginUI");
    ASSERT_NE(ui, nullptr);
    ui_ = ui->GetComponent<KVUserLoginUIController>();
    ASSERT_NE(ui_, nullptr);
  }
  /// Opens the panel as the parental gate does once passed, and lets its fade end.
  void AbrirPanel() {
    KVUserLoginManager::OpenLoginUI();
    Segundos(0.5f);
  }

  KVUserLoginUIController& ui() const { return *ui_; }
  KVUserLoginUIMainButtonController& boton() const { return *ui_->mainButtonController.Get(); }
  KVUserLoginUIPopUpController& popUp() const { return *ui_->popUpController.Get(); }

  /// The windows whose object is active and alpha above 0.
  std::vector<W> Activas() const {
    std::vector<W> out;
    for (auto& w : ui_->windowsList)
      if (w && w->IsWindowActive()) out.push_back(w->windowType);
    return out;
  }

  template <class T>
  T* En(const std::string& nombre) const {
    platform::Object* o = Objeto(nombre);
    return o ? o->GetComponent<T>() : nullptr;
  }
  platform::Vector2 Centro(const std::string& nombre) const {
    // Where it is on screen now, as the next frame will draw it.
    engine_->GetSystem<platform::UiSystem>()->Layout();
    auto* rt = En<platform::RectTransform>(nombre);
    EXPECT_NE(rt, nullptr) << nombre;
    return rt ? rt->screenRect().center() : platform::Vector2{};
  }
  /// A finger down on the control this frame and up the next.
  void Pulsar(const std::string& nombre, int dedo = 1) {
    const platform::Vector2 p = Centro(nombre);
    platform::Input::FeedTouch(dedo, platform::TouchPhase::Began, p);
    Paso();
    platform::Input::FeedTouch(dedo, platform::TouchPhase::Ended, p);
    Paso();
  }
  void Escribir(const std::string& texto) {
    platform::Input::FeedText(texto);
    Paso();
  }
  void Tecla(platform::Key k) {
    platform::Input::FeedKey(k, true);
    Paso();
    platform::Input::FeedKey(k, false);
    Paso();
  }

  std::string TextoBoton() const { return boton().buttonText->text(); }
  static std::string Es(const char* clave) { return LocalizationManager::Localize(clave, ""); }
  platform::Vector2 PosBoton() const { return boton().mainButtonRT->anchoredPosition(); }
  platform::Vector2 TamBoton() const { return boton().mainButtonRT->sizeDelta(); }
  bool PopUpMuestra(P p) const {
    return popUp().IsShown() && popUp().popUpText->text() == Es(KVUserLoginUIPopUpController::GetTextFromPopUpStrings(p).c_str());
  }

  /// Requests to the account paths so far.
  std::vector<test_support::LoopbackHttpServer::Seen> Peticiones() {
    std::vector<test_support::LoopbackHttpServer::Seen> out;
    for (auto& s : server.Requests())
      if (s.path.rfind("/kvuser/", 0) == 0) out.push_back(s);
    return out;
  }
  /// Frames (with a moment of real time for the network) until `hecho`, at most `limite` seconds.
  template <class F>
  bool Hasta(F&& hecho, float limite = 15) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<float>(limite);
    while (!hecho()) {
      if (std::chrono::steady_clock::now() > fin) return false;
      Paso();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }

  test_support::LoopbackHttpServer server;
  KVUserLoginUIController* ui_ = nullptr;
};

}  // namespace kelvora::testing
