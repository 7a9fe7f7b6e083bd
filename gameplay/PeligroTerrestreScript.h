// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ground hazard's look: its animator shows the animal of the selected witch. A hazard never
// looks like something to catch: in the animal minigame, where the pieces are animals, a witch's
// animal that is also one of those pieces (`AnimalesComoPieza`, by witch number) gives way to the
// next witch's animal that is not.
#include <vector>

#include "platform/scene/Component.h"

namespace kelvora {

class PeligroTerrestreScript : public platform::Component {
public:
  /// Witch numbers (1 to 6) whose ground animal is also drawn as a piece (witch 1's cat).
  std::vector<int> AnimalesComoPieza;

  /// The animal shown for `bruja` in a level of minigame kind `minijuego`.
  int AnimalPara(int bruja, int minijuego) const;

protected:
  void Start() override;
};

}  // namespace kelvora
