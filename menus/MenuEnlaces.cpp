// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/MenuEnlaces.h"

#include "platform/base/Log.h"
#include "platform/services/AnalyticsSink.h"

namespace kelvora {

std::function<bool()> MenuEnlaces::LoginVisible;
std::function<bool()> MenuEnlaces::ControlParentalVisible;
std::function<void()> MenuEnlaces::MostrarBanner;
std::function<void()> MenuEnlaces::OcultarBanner;
std::function<void()> MenuEnlaces::AbrirAcceso;
std::function<void()> MenuEnlaces::Salir;
std::function<void(const std::string&, const std::map<std::string, std::string>&)> MenuEnlaces::Evento;

bool MenuEnlaces::EntradaBloqueada() {
  return (LoginVisible && LoginVisible()) || (ControlParentalVisible && ControlParentalVisible());
}

void MenuEnlaces::ShowBanner() {
  if (MostrarBanner) MostrarBanner();
}

void MenuEnlaces::HideBanner() {
  if (OcultarBanner) OcultarBanner();
}

void MenuEnlaces::Quit() {
  if (Salir)
    Salir();
  else
    platform::Log::Info("Menu: quitting is not available here");
}

void MenuEnlaces::EnviarEvento(const std::string& nombre, const std::map<std::string, std::string>& parametros) {
  if (Evento) {
    Evento(nombre, parametros);
    return;
  }
  platform::AnalyticsParams valores;
  for (const auto& [k, v] : parametros) valores.emplace_back(k, v);
  platform::AnalyticsSink::LogEvent(nombre, valores);
}

void MenuEnlaces::Reset() {
  LoginVisible = nullptr;
  ControlParentalVisible = nullptr;
  MostrarBanner = nullptr;
  OcultarBanner = nullptr;
  AbrirAcceso = nullptr;
  Salir = nullptr;
  Evento = nullptr;
}

}  // namespace kelvora
