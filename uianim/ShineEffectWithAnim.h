// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shine band whose position follows currentPercentage (written by an animation or a screen),
// set on the picture's material every frame while the object is active. It sets neither the
// band's width, its slope nor whether it shows: the material keeps what it was given.
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "uianim/ShineMaterial.h"

namespace kelvora {

class ShineEffectWithAnim : public platform::Component {
public:
  bool activateOnEnable = true;
  float currentPercentage = -0.5f;
  float shineWidth = 0.02f;
  float slope = 0.02f;
  bool inverseDirection = false;
  float targetPercentage = 1.5f;

  void SetupShine() { SetLocalUV(); }
  void SetLocalUV();
  void ResetLocalUV();
  platform::MaterialPtr GetMaterial() const { return _myMaterial; }

protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

private:
  ShinePicture _picture;
  platform::MaterialPtr _myMaterial;
};

}  // namespace kelvora
