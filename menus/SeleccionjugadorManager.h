// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character screen before a witch's minigame ("SeleccionJugador" in the menu): the four
// characters of the family, the hero always free and character n free once witch n is complete.
// A pick shows the character; a free pick plays the minigame as that character for this run
// only (the house keeps its saved character). The menu opens and shuts the screen with the
// triggers "ActivarPantalla" and "DesactivarPantalla" of the same animator, whose clips call
// back by operation name.
#include <vector>

#include "menus/AvatarJugador.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
class Object;
class TextMesh;
}  // namespace kelvora::platform

namespace kelvora {

class Boton;
class KelvoraManager;

class SeleccionjugadorManager : public platform::Component {
public:
  SeleccionjugadorManager();

  /// The live screen while it is enabled, or nullptr.
  static SeleccionjugadorManager* Instance();

  float _damping = 8;
  /// 0 still, 1 sliding in, 2 sliding out.
  int _estado = 0;
  platform::Vector3 _posicionEstado1;
  platform::Vector3 _posicionEstado0;
  std::vector<AvatarJugador> Jugadores;
  int _seleccionado = -1;
  platform::Ref<platform::Animator> _animator;
  bool JugadorPermitido = false;
  platform::Ref<platform::Object> IndicadorNoSeleccionado;
  platform::Ref<platform::Object> BotonSeleccionado;
  platform::Ref<Boton> BotonPlay;
  platform::Ref<platform::TextMesh> NumeroEstrellas;
  platform::Ref<KelvoraManager> _gm;

  /// Which icons can be picked (witch n complete frees character n).
  void ActualizarBloqueos();
  /// A pick (an icon's touch).
  void Seleccion(int seleccion);
  /// Shows the pick (the screen's clips).
  void SeleccionarJugador(int numJugador);
  void SeleccionJugadorAparecer() { _estado = 1; }
  void SeleccionJugadorDesaparecer() { _estado = 2; }
  void SeleccionJugadorResetear() { _estado = 0; }
  void _deseleccionar() { _seleccionado = -1; }
  void DesactivarPantallaSeleccionAvatar();
  /// After the rating offer on this screen: the play button is back.
  void DesactivarValorar();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

private:
  /// A character other than the hero whose witch is not complete becomes the hero.
  static int Permitido(int seleccion);
  static platform::Ref<SeleccionjugadorManager> s_instance;
};

}  // namespace kelvora
