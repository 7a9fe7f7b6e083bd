// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves a character's pictures (its own and its children's) to another drawing order together,
// keeping their order among themselves, and plays its entrance and exit sounds; the character's
// animations call these by name.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class MusicManager;

class CambioCapa : public platform::Component {
public:
  CambioCapa();

  /// Shifts every gathered picture so that the object's own picture draws at `nuevaCapa`.
  void CambiarCapa(int nuevaCapa);
  /// "Derrape" and "Salida"; silent without a music manager.
  void SonarEntrada();
  void SonarSalida();
  int capaBase() const { return _capaBase; }

protected:
  void Start() override;

private:
  std::vector<platform::Ref<platform::SpriteRenderer>> _srCh;
  int _capaBase = 0;
  platform::Ref<MusicManager> _mm;
};

}  // namespace kelvora
