// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shine band that sweeps across a picture (sprite picture or UI image) at intervals: from
// −0.5 (before the picture) to 1.5 (past it), or back when inverseDirection, at shineSpeed band
// positions per second, resting waitBetweenShines seconds between sweeps. It drives the five
// shine properties of the picture's material; the drawing shows the band while "_ShowShine" is 1.
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "uianim/ShineMaterial.h"

namespace kelvora {

class ShineEffect : public platform::Component {
public:
  bool activateOnEnable = true;
  float currentPercentage = -0.5f;
  float targetPercentage = 1.5f;
  float shineWidth = 0.343f;
  float slope = 1.54f;
  bool inverseDirection = false;
  float shineSpeed = 2.2f;
  float waitBetweenShines = 1.f;
  float firstWait = 0.f;

  void ActivateShine();
  void DeactivateShine();
  void RestartShine();
  void SetLocalUV();
  void ResetLocalUV();
  /// True while the band has not yet passed its target.
  bool HasReachedPercentage() const;
  platform::MaterialPtr GetMaterial() const { return _myMaterial; }
  /// Finds the picture and its material (again, when they were not found).
  void SetReferences();
  /// A sweep is running (waiting, sweeping or resting).
  bool sweeping() const { return static_cast<bool>(_sweep); }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  platform::Routine C_Sweep();
  void Set(const char* property, float value);

  ShinePicture _picture;
  platform::MaterialPtr _myMaterial;
  platform::RoutineHandle _sweep;
};

}  // namespace kelvora
