// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ShineEffect.h"

#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Moves a shine band over a picture by writing its position to the picture's material. Awake finds
// picture and material, OnEnable may start the sweep, and the C_Sweep routine then advances
// currentPercentage, rewinds, rests and repeats. Without a material the routine still runs, but
// its writes are skipped.
void ShineEffect::Awake() {
  SetReferences();
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, {});
}

void ShineEffect::SetReferences() {
  if (!_picture.found()) _picture = ShinePicture::On(gameObject());
  if (!_myMaterial) _myMaterial = _picture.Material();
}

void ShineEffect::OnEnable() {
  if (activateOnEnable) ActivateShine();
}

void ShineEffect::OnDisable() { _sweep = {}; }

void ShineEffect::Set(const char* property, float value) {
  if (_myMaterial) _myMaterial->SetFloat(property, value);
}

void ShineEffect::ActivateShine() {
  SetLocalUV();
  RestartShine();
  // The earlier routine has to stop before its handle is replaced, or two of them would move the
  // same currentPercentage.
  if (_sweep) StopRoutine(_sweep);
  _sweep = StartRoutine(C_Sweep());
  Set(ShineProperties::ShowShine, 1);
}

void ShineEffect::DeactivateShine() {
  if (_sweep) StopRoutine(_sweep);
  _sweep = {};
  SetLocalUV();
  RestartShine();
  Set(ShineProperties::ShowShine, 0);
}

void ShineEffect::SetLocalUV() {
  platform::PicturePtr picture = _picture.Picture();
  if (!picture) {
    platform::Log::Error("ShineEffect: Cannot set UV cuz there isnt a sprite renderer or image");
    return;
  }
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, picture->textureRect());
}

void ShineEffect::ResetLocalUV() {
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, {0, 0, 1, 1});
}

void ShineEffect::RestartShine() {
  currentPercentage = inverseDirection ? 1.5f : -0.5f;
  targetPercentage = inverseDirection ? -0.5f : 1.5f;
  Set(ShineProperties::ShinePercentage, currentPercentage);
  // Width and slope are written again at each rewind, so a field changed in mid-sweep reaches the
  // material with the next one.
  Set(ShineProperties::ShineWidth, shineWidth);
  Set(ShineProperties::Slope, slope);
}

bool ShineEffect::HasReachedPercentage() const {
  return inverseDirection ? currentPercentage > targetPercentage : currentPercentage < targetPercentage;
}

platform::Routine ShineEffect::C_Sweep() {
  if (firstWait != 0) co_await platform::WaitSeconds{firstWait};
  for (;;) {
    while (HasReachedPercentage()) {
      // The default speed covers the two units from −0.5 to 1.5 in about 0.9 seconds (2 / 2.2).
      // The last step may pass the target a little; the rewind then replaces the value.
      currentPercentage += (inverseDirection ? -shineSpeed : shineSpeed) * platform::Time::DeltaTime();
      Set(ShineProperties::ShinePercentage, currentPercentage);
      co_await platform::NextFrame{};
    }
    // Rewinding before the rest keeps the band off the picture while it waits, and gives the inner
    // loop a distance to run again.
    RestartShine();
    co_await platform::WaitSeconds{waitBetweenShines};
  }
}

}  // namespace kelvora
