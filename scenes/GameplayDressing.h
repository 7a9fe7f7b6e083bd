// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dressing of the level scene: the HUD's gauges (cauldron progress bars, life bar with the
// hero's portrait, bonus counter, help hint, height gauges), the scrolling scenery and clouds of
// every witch, the balloon shower and the small touches that keep the scene alive. The scene
// builder calls these in its own order; they only assemble objects and set fields.
namespace kelvora::platform {
class Object;
class Scene;
}  // namespace kelvora::platform

namespace kelvora {

struct LevelManagerDef;

namespace dressing {

/// Which layers meet which, for the pieces this dressing adds (the end sign's sensor).
void Capas();
/// The witches' scenery, one set per witch, switched off until the level engine picks one.
void FondosBruja(platform::Scene& scene, LevelManagerDef& lm);
/// The cauldron with its two progress bars, under `hud`, with its left edge at `x`.
void Caldero(platform::Object& hud, float x, float y);
/// The life bar beside the portrait "PersonajeVida", centred at (`x`, `y`).
void Vida(platform::Object& hud, float x, float y);
/// The five-slot bonus counter "ContadorBonus" at (`x`, `y`).
void ContadorBonus(platform::Object& hud, float x, float y);
/// The help hint "Ayuda" ahead of the hero.
void Ayuda(platform::Scene& scene);
/// One height gauge per character, at the left edge; and the heroes' layer changers.
void Medidores(platform::Scene& scene, LevelManagerDef& lm);
/// The balloon shower "Globos", off until a level ends.
void Globos(platform::Scene& scene, LevelManagerDef& lm);
/// The turning halo behind the end screen's panel.
void HaloFin(platform::Object& pantallaFin);

}  // namespace dressing
}  // namespace kelvora
