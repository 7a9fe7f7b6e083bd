// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one main button of the sign-in panel. It morphs into a small circle (with the loading ring
// while a request is in flight) and back into a button labelled for the next window. Only one of
// the two sequences runs at a time: starting one stops the other.
#include <functional>

#include "online/LoginUITypes.h"
#include "platform/anim/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "uianim/AnimImageColorPlayer.h"
#include "uianim/AnimRectTransformPositionPlayer.h"
#include "uianim/AnimRectTransformSizeDeltaPlayer.h"
#include "uianim/AnimScalePlayer.h"
#include "uianim/AnimTextColorPlayer.h"
#include "uianim/ButtonAnimated.h"

namespace kelvora {

class KVUserLoginUIController;
class KVUserLoginUILoadingFill;

class KVUserLoginUIMainButtonController : public platform::Component {
public:
  // 126 units high: 5 % of the screen width up to 21:9.
  static constexpr platform::Vector2 ButtonSize{444.41f, 126};
  static constexpr platform::Vector2 ButtonPosCode{0, -150};
  static constexpr platform::Vector2 ButtonPosOther{0, -215};

  platform::Ref<KVUserLoginUIController> loginUIManager;
  platform::Ref<platform::RectTransform> mainButtonRT;
  platform::Ref<ButtonAnimated> mainButton;
  /// A press mark shown where the button was touched (PlayShadowFillAnim); hidden at creation.
  platform::Ref<platform::Image> shadow;
  platform::Ref<AnimScalePlayer> shadowScaleAnim;
  platform::Ref<AnimImageColorPlayer> shadowColorAnim;
  platform::Ref<platform::Text> buttonText;
  platform::Ref<AnimTextColorPlayer> buttonTextAnim;
  float circleWidth = 112.3f;
  float circleHeigth = 112.3f;
  platform::Ref<platform::Animator> mainButtonShadowAnimator;
  platform::Ref<AnimRectTransformPositionPlayer> moveToCenterAnim;
  platform::Ref<AnimRectTransformSizeDeltaPlayer> changeSizeAnim;
  platform::Ref<KVUserLoginUILoadingFill> loginUILoadingFill;
  platform::Vector2 buttonCirclePos{0, 65};
  /// The button's face: greyed while the window has nothing for it to do (the first check).
  platform::Ref<platform::Image> buttonFace;
  platform::Color faceColor = platform::Color::White();
  platform::Color idleFaceColor = platform::Color::White();

  /// Non-interactable at once, then shrinks into the circle; the ring starts when `sentToServer`;
  /// `OnFinishedAnimDelegate` runs once the circle is in place (not if another sequence replaced
  /// this one first).
  void GoToCircleState(bool sentToServer, std::function<void()> OnFinishedAnimDelegate);
  /// Takes the text for `windowType` at once, waits for the ring to stop, grows back into the
  /// button for the current window and becomes interactable again.
  void GoToButtonState(LoginUIWindowType windowType);
  /// The button for `windowType` at once: size, place, text, shadows, interactable, no ring.
  void QuickUpdateButtonForWindowType(LoginUIWindowType windowType);
  /// The label of `windowType` (WAITING_FIRST_CHECK keeps the present one).
  void SetButtonText(LoginUIWindowType windowType);
  bool HasLoadingUIFillStopped() const;
  /// Shows the press mark at a screen point, grows and fades it, then hides it.
  void PlayShadowFillAnim(platform::Vector3 position);

  bool IsInteractable() const;
  /// A sequence is running (the button is morphing or waiting for the ring).
  bool IsMorphing() const { return static_cast<bool>(sequence_); }

protected:
  void Awake() override;

private:
  platform::Routine C_GoToCircle(bool sentToServer, std::function<void()> onFinished);
  platform::Routine C_GoToButton();
  void SetInteractable(bool on);
  void StopSequence();
  void PaintFace(LoginUIWindowType windowType);

  platform::RoutineHandle sequence_;
};

}  // namespace kelvora
