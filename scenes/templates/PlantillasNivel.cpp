// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/PlantillasNivel.h"

#include <memory>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Particulas.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {

// Builds the repeat marker and the pool effects as templates: a name paired with a function that
// fills in an empty root object.
platform::Template MarcadorRepetir() {
  return {"RepetirNivel", [](Object& root) {
            Caja(root, {1, 12}, kCapaRepetir);
            Dibujo(Hijo(root, "Insignia", {0, 0, 0}), "gameplay/marcador-repetir", "Game", 12);
          }};
}

platform::Template Efecto(const std::string& nombre, const std::string& picture, platform::Color color, int cantidad,
                          float tamanno, float velocidad) {
  // The arguments are captured by value because the function runs after Efecto has returned, when
  // references to them could dangle.
  return {nombre, [=](Object& root) {
            Emisor(root, picture, particulas::Atrapada(color, cantidad, tamanno, velocidad));
          }};
}

}  // namespace kelvora::plantillas
