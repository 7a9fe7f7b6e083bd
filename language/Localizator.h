// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows the text of its object in the current language. The object's text is placed in Spanish;
// that Spanish key is kept for the component's whole life and every re-translation starts from
// it, never from the text on screen. Swaps the font when the current language has one of its
// own. Listens to language changes while enabled and catches up when enabled again.
//
// Text kinds, in order of preference: a text mesh, a plain UI text (platform::Text with rich
// text off) and a rich UI text (rich text on), which is shown in English for the scripts of
// "ru", "ct", "cs", "jp" and "ko" and keeps its font.
#include <optional>
#include <string>
#include <string_view>

#include "language/LocalizationManager.h"
#include "platform/render/Font.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace kelvora {

class Localizator : public platform::Component {
public:
  Localizator();
  ~Localizator() override;

  /// Shows `cadena` (a Spanish key, which becomes this object's key) translated; with "",
  /// translates the key already held (or, the first time, the text the scene placed). Does
  /// nothing on an object without a text or in a scene without "GameManager".
  void Localizar(std::string_view cadena);

  // ---- Fields, in declaration order ----
  std::string _textoInicial;
  /// The font the object had at first; restored for languages without a font of their own.
  std::optional<platform::Font> _fuenteInicial;
  platform::Ref<platform::TextMesh> _eftm;
  platform::Ref<platform::Text> _uiText;
  platform::Ref<platform::Text> _tmpUI;
  platform::Ref<platform::Object> _gm;
  bool initialized = false;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

private:
  void BuscarComponentes();
  void Suscribir();
  void Desuscribir();

  std::optional<LocalizationManager::ListenerId> listener_;
};

}  // namespace kelvora
