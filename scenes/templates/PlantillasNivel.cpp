// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/PlantillasNivel.h"

#include <memory>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
using platform::Object;

platform::Template MarcadorRepetir() {
  return {"RepetirNivel", [](Object& root) {
            Caja(root, {1, 12}, kCapaRepetir);
            Dibujo(Hijo(root, "Insignia", {0, 0, 0}), "gameplay/marcador-repetir", "Game", 12);
          }};
}

platform::Template Efecto(const std::string& nombre, const std::string& picture, platform::Color color, int cantidad,
                          float tamanno, float velocidad) {
  return {nombre, [=](Object& root) {
            auto& fx = root.AddComponent<platform::ParticleEffect>();
            fx.SetPicture(picture);
            fx.settings.duration = 0.1f;
            fx.settings.emissionRate = 0;
            fx.settings.burstCount = cantidad;
            fx.settings.lifetime = 0.7f;
            fx.settings.startSpeed = velocidad;
            fx.settings.startSize = tamanno;
            fx.settings.endSize = tamanno * 0.3f;
            fx.settings.startColor = color;
            fx.settings.endColor = color.WithAlpha(0);
            fx.settings.gravity = 2;
            fx.settings.maxParticles = cantidad;
          }};
}

}  // namespace kelvora::plantillas
