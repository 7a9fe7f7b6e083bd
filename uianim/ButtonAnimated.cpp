// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ButtonAnimated.h"

namespace kelvora {

// Records pointer events as flags, which Update turns into one press and one release animation. A
// drag releases the button early and clears buttonProcessSuccesful, so the click that may follow
// is ignored.
void ButtonAnimated::OnPointerDown(const platform::PointerEvent&) {
  if (!interactable) return;
  alreadyPlayedDownAnim = false;
  buttonProcessSuccesful = true;
  pointerDown = true;
  pointerUp = false;
  isUp = false;
}

void ButtonAnimated::Up() {
  // After a drag has released the button, the later pointer-up must not trigger a second release
  // animation.
  if (pointerUp) return;
  pointerDown = false;
  pointerUp = true;
  isUp = true;
  alreadyPlayedUpAnim = false;
}

void ButtonAnimated::OnPointerUp(const platform::PointerEvent&) {
  if (!interactable) return;
  Up();
}

void ButtonAnimated::OnBeginDrag(const platform::PointerEvent&) {
  if (!interactable) return;
  buttonProcessSuccesful = false;
  Up();
}

void ButtonAnimated::OnPointerClick(const platform::PointerEvent& e) {
  if (!interactable || !buttonProcessSuccesful) return;
  // One press makes one click, whatever the pointer does next.
  buttonProcessSuccesful = false;
  if (OnClickFunction) OnClickFunction();
  if (OnClickWithPositionFunction) OnClickWithPositionFunction({e.position.x, e.position.y, 0});
}

void ButtonAnimated::Update() {
  if (!interactable) return;
  AnimCurvePlayer* player = animPlayer.Get();
  // If press and release both arrive between two updates, pointerDown is already false and only
  // the release animation plays.
  if (pointerDown && !alreadyPlayedDownAnim) {
    alreadyPlayedDownAnim = true;
    // With a null pressAnimSO the player uses the definition it already holds.
    if (player) player->PlayAnim(pressAnimSO);
  }
  if (pointerUp && !alreadyPlayedUpAnim) {
    alreadyPlayedUpAnim = true;
    if (player) player->PlayAnimReverse(releaseAnimSO);
  }
}

}  // namespace kelvora
