// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the menus reach in the layers built on top of them (sign-in screens, parental gate, ad
// banner, analytics): the start-up code connects these once; left empty (as in tests of the menus
// alone), the screens count as hidden and the banner and events go nowhere but the log.
#include <functional>
#include <map>
#include <string>

namespace kelvora {

struct MenuEnlaces {
  /// The sign-in screen is shown or still fading out.
  static std::function<bool()> LoginVisible;
  /// The parental gate is shown or still fading out.
  static std::function<bool()> ControlParentalVisible;
  static std::function<void()> MostrarBanner;
  static std::function<void()> OcultarBanner;
  /// Opens the parental gate, whose pass action opens the sign-in screens.
  static std::function<void()> AbrirAcceso;
  /// Quits the application (the back key on the title screen).
  static std::function<void()> Salir;
  /// A custom analytics event with text parameters.
  static std::function<void(const std::string&, const std::map<std::string, std::string>&)> Evento;

  /// Either screen that takes the touches from the menu is up.
  static bool EntradaBloqueada();
  static void ShowBanner();
  static void HideBanner();
  static void Quit();
  static void EnviarEvento(const std::string& nombre, const std::map<std::string, std::string>& parametros);
  /// Back to the defaults (tests).
  static void Reset();
};

}  // namespace kelvora
