// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Five slots that fill with caught shapes in the bonus run and in minigames. Every fifth fill is a
// star: the count starts again at once and, a fifth of a second later, copies of the shapes of
// that cycle fly from their slots to the star frame ("MarcoEstrellas") in a quarter second.
#include <vector>

#include "gameplay/FormaBonus.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Transform;
}

namespace kelvora {

class LevelManager;

class BonusCounter : public platform::Component {
public:
  BonusCounter();

  std::vector<FormaBonus> FormasBonus;

  /// Shows the counter with empty slots.
  void Aparecer();
  /// Dresses the slots for what is collected: the wanted shape (or animal), a random shape per
  /// slot when `formasVarias`, black with a many-coloured overlay when `coloresVarios`.
  void InicializarFormas(bool animal, bool formasVarias, bool coloresVarios);
  /// Fills the next slot; returns the number filled, 5 when the cycle is complete.
  int Rellenar(bool coloresVarios);
  /// The outline of the slot the next fill uses (where a caught shape flies); never null.
  platform::Transform* GetDestinoVuelo();
  void _resetHuecos();
  int rellenos() const { return _rellenos; }
  bool volando() const { return _volando; }

protected:
  void Start() override;
  void Update() override;

private:
  FormaBonus* Hueco(int i);

  int _rellenos = 0;
  platform::Ref<LevelManager> _lm;
  bool _volando = false;
  float _progresoEfecto = 0;
  platform::Ref<platform::Object> _contadorEstrellas;  // the star frame
  bool _coloresVarios = false;
};

}  // namespace kelvora
