// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/Localizator.h"

#include "core/KelvoraManager.h"
#include "language/FuenteDesdePatron.h"

namespace kelvora {

// Keeps the object's Spanish key and writes its translation, with a fitting font, into the text
// component it finds. Start marks the component as initialized and translates; before that
// OnEnable only subscribes, and later it also translates, to catch up with changes missed while
// disabled. Every pass through Localizar looks up the components and the game manager afresh. The
// subscribed action captures this, so both OnDisable and the destructor unsubscribe.
Localizator::Localizator() {
  DefineOperation("Localizar", [this] { Localizar(""); });
}

Localizator::~Localizator() { Desuscribir(); }

void Localizator::OnEnable() {
  if (initialized) Localizar("");
  Suscribir();
}

void Localizator::OnDisable() { Desuscribir(); }

void Localizator::Start() {
  initialized = true;
  BuscarComponentes();
  Localizar("");
}

void Localizator::Suscribir() {
  // A second subscription would overwrite the first id, and that listener could then no longer be
  // removed.
  if (listener_) return;
  listener_ = LocalizationManager::AddOnLanguageChanged([this] { Localizar(""); });
}

void Localizator::Desuscribir() {
  if (!listener_) return;
  LocalizationManager::RemoveOnLanguageChanged(*listener_);
  listener_.reset();
}

void Localizator::BuscarComponentes() {
  platform::Object& object = gameObject();
  _eftm = object.GetComponent<platform::TextMesh>();
  _uiText.Reset();
  _tmpUI.Reset();
  for (platform::Text* text : object.GetComponents<platform::Text>()) {
    if (!text->richText() && !_uiText) _uiText = text;
    if (text->richText() && !_tmpUI) _tmpUI = text;
  }
  _gm = platform::Object::Find("GameManager");
  // Taken only once, and before Localizar first sets a font; a later pass would mistake a
  // language's replacement font for the original.
  if (!_fuenteInicial) {
    if (_eftm) {
      _fuenteInicial = _eftm->font();
    } else if (_uiText) {
      _fuenteInicial = _uiText->font();
    }
  }
}

void Localizator::Localizar(std::string_view cadena) {
  BuscarComponentes();
  if ((!_eftm && !_uiText && !_tmpUI) || !_gm) return;

  if (!cadena.empty()) {
    _textoInicial = std::string(cadena);
  } else if (_textoInicial.empty()) {
    // The check at the top leaves at least one component, so _tmpUI is set when the other two are
    // not.
    _textoInicial = _eftm ? _eftm->text() : _uiText ? _uiText->text() : _tmpUI->text();
  }
  const std::string& clave = _textoInicial;

  if (_eftm) {
    _eftm->SetText(LocalizationManager::Localize(clave, ""));
  } else if (_uiText) {
    _uiText->SetText(LocalizationManager::Localize(clave, ""));
  } else {
    _tmpUI->SetText(LocalizationManager::Localize(clave, LocalizationManager::RichTextLanguage()));
    return;  // a rich text keeps its font throughout
  }

  std::optional<platform::Font> fuente;
  if (auto* gm = _gm->GetComponent<KelvoraManager>()) {
    if (std::string patron = gm->ObtenerFuente(); !patron.empty()) fuente = FuenteDesdePatron(patron);
  }
  if (!fuente) fuente = _fuenteInicial;
  if (fuente) {
    if (_eftm) {
      _eftm->SetFont(*fuente);
    } else {
      _uiText->SetFont(*fuente);
    }
  }

  if (_eftm) {
    // An empty text mesh has no size to lay out; one space keeps it valid.
    if (_eftm->text().empty()) _eftm->SetText(" ");
    _eftm->Rebuild();
  }
}

}  // namespace kelvora
