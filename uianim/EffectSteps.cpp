// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/EffectSteps.h"

#include <cmath>
#include <numbers>

namespace kelvora {

// Stateless easing curves that take 0 to 0 and 1 to 1; none clamps t, so the caller keeps it in
// range.
float EffectSteps::EaseOut(float t) { return std::sin(t * std::numbers::pi_v<float> * 0.5f); }
float EffectSteps::EaseIn(float t) { return 1.f - std::cos(t * std::numbers::pi_v<float> * 0.5f); }
float EffectSteps::SmoothStep(float t) { return t * t * (3.f - 2.f * t); }
float EffectSteps::SmootherStep(float t) { return t * t * t * (t * (6.f * t - 15.f) + 10.f); }
float EffectSteps::ParabollicStep(float t) { return t * t; }
// ParabollicStep turned around: at 0.5 this gives 0.75 where that one gives 0.25.
float EffectSteps::InverseParabollicStep(float t) { return (2.f - t) * t; }

}  // namespace kelvora
