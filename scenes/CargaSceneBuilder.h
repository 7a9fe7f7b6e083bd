// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Carga", the scene the program starts in: a spinning wheel on the morning sky while
// "company" loads behind it (LoadCompany); its clip lets "company" in after a moment.
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

class CargaSceneBuilder {
public:
  /// Seconds the wheel spins before "company" may take over.
  static constexpr float kEspera = 0.8f;
  static void Build(platform::Scene& scene);
};

}  // namespace kelvora
