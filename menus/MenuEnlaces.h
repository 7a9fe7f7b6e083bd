// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus' hooks into the layers built on top of them (sign-in screens, parental gate, ad
// banner, analytics, the program's loop): the composition root connects them; unconnected (as in
// tests of the menus alone), the screens count as hidden, the banner does nothing, events go
// straight to the analytics sink and quitting is refused with a log line.
#include <map>
#include <string>

#include "platform/base/Hook.h"

namespace kelvora {

struct MenuEnlaces {
  /// The sign-in screen is shown or still fading out.
  static platform::Hook<bool()> LoginVisible;
  /// The parental gate is shown or still fading out.
  static platform::Hook<bool()> ControlParentalVisible;
  static platform::Hook<void()> MostrarBanner;
  static platform::Hook<void()> OcultarBanner;
  /// Opens the parental gate, whose pass action opens the sign-in screens.
  static platform::Hook<void()> AbrirAcceso;
  /// Quits the application (the back key on the title screen).
  static platform::Hook<void()> Salir;
  /// A custom analytics event with text parameters.
  static platform::Hook<void(const std::string&, const std::map<std::string, std::string>&)> Evento;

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
