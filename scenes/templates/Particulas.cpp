// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/Particulas.h"

#include "platform/render/Palette.h"
#include "platform/scene/Object.h"

namespace kelvora::plantillas {

platform::ParticleEffect& Emisor(Object& o, const std::string& picture, const Particulas& ajustes,
                                 const std::string& capa, int orden) {
  auto& fx = o.AddComponent<platform::ParticleEffect>();
  fx.SetPicture(picture);
  fx.settings = ajustes;
  // An empty layer name leaves the component on the layer it starts with.
  if (!capa.empty()) fx.SetSortingLayerName(capa);
  fx.SetSortingOrder(orden);
  return fx;
}

namespace particulas {
namespace {

// One burst of `cantidad` particles at each play, over a tenth of a second.
Particulas Estallido(int cantidad, float vida, float velocidad, float tamanno, float tamannoFinal) {
  Particulas p;
  p.duration = 0.1f;
  // With no steady emission, the burst is the only source of particles.
  p.emissionRate = 0;
  p.burstCount = cantidad;
  p.lifetime = vida;
  p.startSpeed = velocidad;
  p.startSize = tamanno;
  p.endSize = tamannoFinal;
  return p;
}

// `porSegundo` particles a second, again and again; `alDespertar`: from the moment the object wakes.
Particulas Flujo(float porSegundo, bool alDespertar) {
  Particulas p;
  p.loop = true;
  p.playOnAwake = alDespertar;
  p.emissionRate = porSegundo;
  return p;
}

// Works on its own copy and replaces both colours; the end keeps the hue and only drops alpha to
// 0.
Particulas Desvaneciendo(Particulas p, Color color) {
  p.startColor = color;
  p.endColor = color.WithAlpha(0);
  return p;
}

}  // namespace

Particulas Rafaga(Color color, int cantidad, float velocidad, float vida, float tamanno, float gravedad) {
  Particulas p = Desvaneciendo(Estallido(cantidad, vida, velocidad, tamanno, tamanno * 0.4f), color);
  p.gravity = gravedad;
  // Room for two bursts, so a replay while the first is still alive is not cut short: 12 particles
  // allow 24.
  p.maxParticles = cantidad * 2;
  return p;
}

Particulas Atrapada(Color color, int cantidad, float tamanno, float velocidad) {
  Particulas p = Desvaneciendo(Estallido(cantidad, 0.7f, velocidad, tamanno, tamanno * 0.3f), color);
  p.gravity = 2;
  // Holds exactly one burst, unlike Rafaga.
  p.maxParticles = cantidad;
  return p;
}

// Sets no colours, so the particles keep the defaults of Particulas.
Particulas Globo() {
  Particulas p = Estallido(14, 0.6f, 3.5f, 0.35f, 0.1f);
  p.gravity = 2;
  return p;
}

Particulas CelebracionHUD(Color color) { return Desvaneciendo(Estallido(12, 0.5f, 2.5f, 0.3f, 0.05f), color); }

Particulas Bonus() { return Estallido(10, 0.5f, 2, 0.3f, -1); }

// Sets only the start colour; the particles go away by shrinking to 0. The duration replaces the
// tenth of a second from Estallido.
Particulas CelebracionMenu(Color color, int cantidad, float tamanno) {
  Particulas p = Estallido(cantidad, 0.8f, 3, tamanno, 0);
  p.duration = 0.6f;
  p.startColor = color;
  p.gravity = 2;
  return p;
}

Particulas Acierto(bool enBucle) {
  // The zeros are overwritten below for both variants; from Estallido only the count of 14 and the
  // 0.1 s duration remain.
  Particulas p = Desvaneciendo(enBucle ? Flujo(30, true) : Estallido(14, 0, 0, 0, 0), Palette::Accent);
  if (enBucle) p.duration = 0.6f;
  p.lifetime = 0.8f;
  p.startSpeed = 3.5f;
  p.startSize = 0.4f;
  p.endSize = 0.1f;
  p.radius = enBucle ? 2.5f : 0.2f;
  p.gravity = 2;
  // Ample for the loop, which keeps about 30 * 0.8 = 24 alive.
  p.maxParticles = 60;
  return p;
}

Particulas PolvoHeroe() {
  // Does not start on waking, so the dust waits until it is played. About 8 * 0.6, roughly five
  // puffs, live at once, growing as they fade.
  Particulas p = Flujo(8, false);
  p.lifetime = 0.6f;
  p.startSpeed = 1.2f;
  p.direction = 160;
  p.spread = 40;
  p.startSize = 0.35f;
  p.endSize = 0.6f;
  p.startColor = Color(1, 1, 1, 0.9f);
  p.endColor = Color(1, 1, 1, 0);
  return p;
}

Particulas Estela() {
  // Also waits to be played; about 18 * 0.5 = 9 sparks are alive at a time.
  Particulas p = Flujo(18, false);
  p.lifetime = 0.5f;
  p.startSpeed = 2.5f;
  p.direction = 180;
  p.spread = 30;
  p.startSize = 0.3f;
  p.endSize = 0.05f;
  p.startColor = Color::Hex(0xFFF3B0);
  p.endColor = Color(1, 1, 1, 0);
  return p;
}

Particulas ChispasBruja() {
  Particulas p = Flujo(24, true);
  p.lifetime = 0.9f;
  p.startSpeed = 2.5f;
  p.startSize = 0.35f;
  // Shrinking to nothing ends each spark, as no end colour is set here.
  p.endSize = 0;
  p.startColor = Palette::Accent;
  return p;
}

Particulas Hechizo() {
  // About 40 particles live at once, and no cap is set here, so the default one has to allow that
  // many.
  Particulas p = Flujo(40, true);
  p.lifetime = 1.0f;
  p.startSpeed = 4;
  p.direction = 270;
  p.spread = 70;
  p.startSize = 0.4f;
  p.endSize = 0.1f;
  p.startColor = Palette::Game(5);
  p.gravity = 1;
  return p;
}

Particulas PolvoTitulo() {
  Particulas p = Flujo(16, true);
  p.lifetime = 0.5f;
  p.direction = 150;
  p.spread = 50;
  p.startSize = 0.5f;
  return p;
}

// Lifetime, speed, end size and colours come from the defaults of Particulas, so changing those
// changes this effect too.
Particulas Corazones() {
  Particulas p = Flujo(10, true);
  p.direction = 300;
  p.spread = 60;
  p.startSize = 0.45f;
  p.gravity = 3;
  return p;
}

}  // namespace particulas
}  // namespace kelvora::plantillas
