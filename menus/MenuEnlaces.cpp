// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/MenuEnlaces.h"

#include "platform/base/Log.h"
#include "platform/services/AnalyticsSink.h"

namespace kelvora {

// Holds the static hooks through which the menus reach the layers above them, and wraps them in
// functions that supply the fallback. The hooks are shared by the whole program and stay connected
// until Reset, so a test that connects one has to reset it or the next test inherits it.
platform::Hook<bool()> MenuEnlaces::LoginVisible{"MenuEnlaces::LoginVisible"};
platform::Hook<bool()> MenuEnlaces::ControlParentalVisible{"MenuEnlaces::ControlParentalVisible"};
platform::Hook<void()> MenuEnlaces::MostrarBanner{"MenuEnlaces::MostrarBanner"};
platform::Hook<void()> MenuEnlaces::OcultarBanner{"MenuEnlaces::OcultarBanner"};
platform::Hook<void()> MenuEnlaces::AbrirAcceso{"MenuEnlaces::AbrirAcceso"};
platform::Hook<void()> MenuEnlaces::Salir{"MenuEnlaces::Salir"};
platform::Hook<void(const std::string&, const std::map<std::string, std::string>&)> MenuEnlaces::Evento{
    "MenuEnlaces::Evento"};

bool MenuEnlaces::EntradaBloqueada() {
  return LoginVisible() || ControlParentalVisible();
}

void MenuEnlaces::ShowBanner() {
  MostrarBanner();
}

void MenuEnlaces::HideBanner() {
  OcultarBanner();
}

// Calling through the test lets a build with no quit handler log the request and carry on.
void MenuEnlaces::Quit() {
  if (Salir)
    Salir();
  else
    platform::Log::Info("Menu: quitting is not available here");
}

void MenuEnlaces::EnviarEvento(const std::string& nombre, const std::map<std::string, std::string>& parametros) {
  // A connected hook replaces the sink: the event goes to one of them, not to both.
  if (Evento) {
    Evento(nombre, parametros);
    return;
  }
  platform::AnalyticsParams valores;
  // The map is walked in key order, so the parameters reach the sink sorted by name and not in the
  // order they were written.
  for (const auto& [k, v] : parametros) valores.emplace_back(k, v);
  platform::AnalyticsSink::LogEvent(nombre, valores);
}

void MenuEnlaces::Reset() {
  LoginVisible.Disconnect();
  ControlParentalVisible.Disconnect();
  MostrarBanner.Disconnect();
  OcultarBanner.Disconnect();
  AbrirAcceso.Disconnect();
  Salir.Disconnect();
  Evento.Disconnect();
}

}  // namespace kelvora
