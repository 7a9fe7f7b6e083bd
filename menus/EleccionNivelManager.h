// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "EleccionNivel": the child's age on a number pad, which sets the game mode (under 6 easy,
// from 6 normal). Keys are found by a ray from the camera on a press or a lifted finger; the
// typed age is the text of "TextoNumeroAnos" (at most two digits, never a leading 0). Confirm
// or back plays the end clip, whose last event loads "Menu".
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
class Collider;
class Object;
class SpriteRenderer;
class TextMesh;
}  // namespace kelvora::platform

namespace kelvora {

class KelvoraManager;
class MusicManager;

class EleccionNivelManager : public platform::Component {
public:
  EleccionNivelManager();

  int _estado = 1;
  platform::Ref<KelvoraManager> _gm;
  platform::Ref<MusicManager> _mm;
  platform::Ref<platform::Animator> _ac;
  bool _activo = true;
  int _mascaraBotones = ~0;
  platform::Ref<platform::TextMesh> _textoEdad;
  platform::Ref<platform::SpriteRenderer> _spriteBotonPlayEdad;
  platform::Ref<platform::Collider> _colliderBotonPlayEdad;
  platform::Ref<platform::TextMesh> _indicadorparpadeante;
  platform::Ref<platform::TextMesh> _meshTextoEdad;
  platform::Ref<platform::Object> SeleccionadoFacil;
  platform::Ref<platform::Object> SeleccionadoDificil;

  /// Feeds an input; never reports an effect (no click, no press feedback).
  bool EntradaMenu(std::string_view entrada);
  bool MaquinaEstados(std::string_view entrada);
  /// Cancels the scene's timed calls and loads "Menu" (the end clip's last event).
  void CargarEscena();

  /// The age typed so far ("" when none).
  std::string TextoEdad() const;
  /// The input a touch on the object called `nombre` gives, or "" for none.
  static std::string EntradaDe(std::string_view nombre);

protected:
  void Start() override;
  void Update() override;

private:
  void Pulsacion(platform::Object& objeto);
  void ConfirmarVisible(bool visible);
};

}  // namespace kelvora
