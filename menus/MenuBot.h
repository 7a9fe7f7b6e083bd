// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forest menu's player for headless runs: it taps what a child taps, with one finger and a
// pause between taps. From the title it goes to the forest, drags the forest to the first witch
// still to be freed, taps her, starts the level in the house; it says "no" to the rate offer,
// plays each freed witch's minigame once (as a free character picked at random), and waits
// through deliveries and camera moves. Once a run it also opens the scenes behind the menu's other buttons that this build has (the credits,
// the age entry, the didactic zone once the first witch is free) and the parents' button, and it
// waits while the parental gate or the sign-in screens are up (their own bots play them). With every witch freed and her
// minigame played it has nothing left to do (terminado()).
#include <set>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {
class Object;
}

namespace kelvora {

class MenuBot : public platform::Component {
public:
  /// Seconds of stillness before each tap.
  float Pausa = 0.6f;

  /// True once the game has nothing left for the bot to play.
  static bool terminado();
  /// Forgets the minigames played and the end (a new run).
  static void Reiniciar();
  /// The parents' button is pressed once more, the next time the settings show.
  static void OtraVezAcceso();

protected:
  void Update() override;

private:
  struct Paso {
    int frame;
    int fase;  // 0 began, 1 moved, 2 ended
    platform::Vector2 pos;
  };
  void Tocar(const platform::Object& objeto);
  void ArrastrarHacia(float dx);
  bool Visible(const platform::Object& objeto) const;
  void Decidir();
  void JugarBosque();

  std::vector<Paso> _pasos;
  int _frame = 0;
  float _quieto = 0;
  platform::Vector3 _ultimaCamara;
  bool _personajeElegido = false;
  /// Scenes reached from the menu's other buttons, visited once a run when they are built.
  bool Visitar(const std::string& escena);
  static std::set<int> s_minijuegos;
  static std::set<std::string> s_visitadas;
  static bool s_terminado;
};

}  // namespace kelvora
