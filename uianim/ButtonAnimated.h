// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button that plays a press animation while held and a release animation when let go, through
// a curve player, and clicks only when the press did not turn into a drag. It sits on an
// interface piece (a RectTransform with a graphic that takes pointers).
#include <functional>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class ButtonAnimated : public platform::Component, public platform::PointerHandler {
public:
  using OnClickWithPosition = std::function<void(platform::Vector3)>;

  bool interactable = true;
  platform::Ref<AnimCurvePlayer> animPlayer;
  AnimationSOPtr pressAnimSO;
  AnimationSOPtr releaseAnimSO;
  /// The press may still become a click.
  bool buttonProcessSuccesful = false;
  bool pointerDown = false;
  bool pointerUp = false;
  bool isUp = true;
  bool alreadyPlayedDownAnim = false;
  bool alreadyPlayedUpAnim = true;
  std::function<void()> OnClickFunction;
  /// Called with the pointer's screen position in pixels (z = 0).
  OnClickWithPosition OnClickWithPositionFunction;

  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
  void OnBeginDrag(const platform::PointerEvent& e) override;

protected:
  void Update() override;

private:
  void Up();
};

}  // namespace kelvora
