#pragma once
// Five slots that fill with caught shapes in the bonus run and in minigames; every fifth fill
// is a star. Kept small for now: the filled shapes are cleared without their flight to the star
// frame.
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
  /// Dresses the slots for what is collected.
  void InicializarFormas(bool animal, bool formasVarias, bool coloresVarios);
  /// Fills the next slot; returns the number filled, 5 when the row is complete.
  int Rellenar(bool coloresVarios);
  /// The slot the next fill uses (where a caught shape flies).
  platform::Transform* GetDestinoVuelo();
  void _resetHuecos();
  int rellenos() const { return _rellenos; }

protected:
  void Start() override;

private:
  int _rellenos = 0;
  platform::Ref<LevelManager> _lm;
  bool _coloresVarios = false;
};

}  // namespace kelvora
