// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game manager asks of the localization store, which lives in the layer above; that
// layer fills this in at start-up (KelvoraManager::SetLocalizacion).
#include <functional>
#include <string>

namespace kelvora {

struct EnlaceLocalizacion {
  /// (Re)loads the strings file at a resource path ("XML/cadenas").
  std::function<void(const std::string& path)> cargar;
  /// The current interface language code.
  std::function<std::string()> idioma;
  /// Asks the store to switch; it ignores codes outside its language list.
  std::function<void(const std::string& codigo)> cambiarIdioma;

  explicit operator bool() const { return cargar && idioma && cambiarIdioma; }
};

}  // namespace kelvora
