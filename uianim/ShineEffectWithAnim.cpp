// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ShineEffectWithAnim.h"

#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Copies currentPercentage to the picture's material each frame and never advances it itself.
// Awake fetches the material and clears its rect; OnEnable then fills in the picture's texture
// rect, unless activateOnEnable is off and the caller has to set it.
void ShineEffectWithAnim::Awake() {
  _picture = ShinePicture::On(gameObject());
  _myMaterial = _picture.Material();
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, {});
}

void ShineEffectWithAnim::OnEnable() {
  if (activateOnEnable) SetupShine();
}

void ShineEffectWithAnim::SetLocalUV() {
  platform::PicturePtr picture = _picture.Picture();
  if (!picture) {
    platform::Log::Error("ShineEffect: Cannot set UV cuz there isnt a sprite renderer or image");
    return;
  }
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, picture->textureRect());
}

void ShineEffectWithAnim::ResetLocalUV() {
  if (_myMaterial) _myMaterial->SetVector(ShineProperties::Rect, {0, 0, 1, 1});
}

void ShineEffectWithAnim::LateUpdate() {
  // Written in the late update, so that a position set earlier in the frame shows in that same
  // frame.
  if (_myMaterial) _myMaterial->SetFloat(ShineProperties::ShinePercentage, currentPercentage);
}

}  // namespace kelvora
