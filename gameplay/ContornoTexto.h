// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dark outline round a bright text: eight copies of the text on its object, in `Color`,
// `Grosor` world units out in every direction and drawn just behind it, kept the same text,
// size, font and alignment as the text every frame. A pink "Well done!" then reads on a pastel
// sky as clearly as on any other.
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class TextMesh;
}

namespace kelvora {

class ContornoTexto : public platform::Component {
public:
  platform::Color Color = platform::Color::Hex(0x2B2D42);
  float Grosor = 0.07f;

  const std::vector<platform::Ref<platform::TextMesh>>& copias() const { return _copias; }

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  platform::Ref<platform::TextMesh> _texto;
  std::vector<platform::Ref<platform::TextMesh>> _copias;
};

}  // namespace kelvora
