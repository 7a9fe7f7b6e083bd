// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particle effects of the scenes, by name: every spark, dust, trail and heart the film, the
// menu, the level and the exercises show is set here, and the builders pick one by what it shows.
#include <string>

#include "platform/render/ParticleEffect.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {

using Particulas = platform::ParticleEffect::Settings;

/// Adds an emitter of `picture` with `ajustes` to `o`, drawn on layer `capa` (none: the object's
/// own layer keeper decides) at `orden`.
platform::ParticleEffect& Emisor(Object& o, const std::string& picture, const Particulas& ajustes,
                                 const std::string& capa = "", int orden = 0);

namespace particulas {

// Bursts: their particles leave at once each time the effect is played.

/// A burst of `cantidad` sparks of `color` falling under gravity `gravedad`, fading as they shrink
/// to 40 %: the witch's workshop.
Particulas Rafaga(Color color, int cantidad, float velocidad, float vida, float tamanno, float gravedad);
/// A shape caught in the level: `cantidad` particles of `color` of size `tamanno`, shrinking to
/// 30 % and fading as they fall.
Particulas Atrapada(Color color, int cantidad, float tamanno, float velocidad);
/// A popped balloon: 14 white sparks.
Particulas Globo();
/// A gauge of the HUD that fills: 12 small sparks of `color`, fading.
Particulas CelebracionHUD(Color color);
/// A bonus shape reaching its slot of the counter: 10 small white sparks.
Particulas Bonus();
/// The menu's celebrations: `cantidad` sparks of `color` and size `tamanno`, over 0.6 s.
Particulas CelebracionMenu(Color color, int cantidad, float tamanno);
/// The exercises' praise: 14 sparks in the accent colour, or, `enBucle`, a steady spray of them
/// over a wide circle.
Particulas Acierto(bool enBucle);

// Streams: they flow for as long as they play.

/// The dust under a running hero (starts when the hero lands).
Particulas PolvoHeroe();
/// The trail of a flying hero.
Particulas Estela();
/// The sparks around the first good witch of the film.
Particulas ChispasBruja();
/// The spell of the film: violet sparks thrown down from its cloud.
Particulas Hechizo();
/// The dust the title's dinosaur raises as it lands.
Particulas PolvoTitulo();
/// The hearts of the good witch that frees the hero.
Particulas Corazones();

}  // namespace particulas
}  // namespace kelvora::plantillas
