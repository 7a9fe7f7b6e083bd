// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --autoplay player of the zone's scenes. It plays by touches only, as a child would: in the
// hub it picks an exercise (and a size), plays two and then leaves for the forest; it turns
// tiles, drags puzzle pieces to their slots (sometimes first to a wrong place) and answers sums
// with a wrong answer now and then.
#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace kelvora {

class ZonaDidacticaBot : public platform::Component {
public:
  /// Wrong drops the next sums run makes (then only right ones); -1 for now and then.
  static int ErroresPlaneados;
  /// Exercises the bot plays in the hub before it leaves for the forest.
  static int EjerciciosPorVisita;
  /// The hub entry the bot chooses next; "" for the next one of its round of seven.
  static std::string ProximoEjercicio;
  /// Forgets that an exercise was chosen (a new run starts in the hub).
  static void Reiniciar();

protected:
  void Start() override;

private:
  platform::Routine C_Jugar();
  platform::Routine C_Hub();
  platform::Routine C_Tiles();
  platform::Routine C_Puzzle();
  platform::Routine C_Sumas();
  platform::Routine C_Tocar(platform::Vector3 mundo);
  platform::Routine C_Arrastrar(platform::Vector3 desde, platform::Vector3 hasta);
};

}  // namespace kelvora
