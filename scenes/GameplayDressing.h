// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dressing of the level scene: the HUD's gauges (cauldron progress bars, life bar with the
// hero's portrait, bonus counter, help hint, height gauges), the scrolling scenery and clouds of
// every witch, the balloon shower and the small touches that keep the scene alive. The scene
// builder calls these in its own order; they only assemble objects and set fields.
#include <array>
#include <vector>

#include "platform/scene/EngineClasses.h"

namespace kelvora {

class BarraProgreso;
struct LevelManagerDef;

namespace dressing {

/// Which layers meet which, for the pieces this dressing adds (the end sign's sensor).
void Capas();
/// The far hills and the bushes of one witch's scenery: three copies of each strip.
struct TirasFondo {
  std::array<platform::Object*, 3> lejos{}, medio{};
};
/// The witches' scenery, one set per witch, switched off until the level engine picks one;
/// returns each witch's far strips, which a zoom of the camera carries part of the way.
std::vector<TirasFondo> FondosBruja(platform::Scene& scene, LevelManagerDef& lm);
/// The cauldron's two progress bars: "BarraProgresoPivot", in front, shows what the witch held
/// before the level; "BarraProgreso2Pivot", behind, the running total.
struct Caldero {
  BarraProgreso& barra;
  BarraProgreso& barra2;
};
/// The cauldron with its two progress bars, under `hud`, with its left edge at `x`.
Caldero CrearCaldero(platform::Object& hud, float x, float y);
/// The life bar beside the portrait "PersonajeVida", centred at (`x`, `y`).
void Vida(platform::Object& hud, float x, float y);
/// The five-slot bonus counter "ContadorBonus" at (`x`, `y`).
void ContadorBonus(platform::Object& hud, float x, float y);
/// The help hint "Ayuda" ahead of the hero.
void Ayuda(platform::Scene& scene);
/// One height gauge per character, at the left edge, following `heroes` (one per character).
void Medidores(platform::Scene& scene, const std::vector<platform::Object*>& heroes);
/// The balloon shower "Globos", off until a level ends.
void Globos(platform::Scene& scene, LevelManagerDef& lm);
/// The turning halo behind the end screen's panel.
void HaloFin(platform::Object& pantallaFin);

}  // namespace dressing
}  // namespace kelvora
