// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIMainButtonController.h"

#include "language/TextoLocalizable.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUILoadingFill.h"
#include "online/KVUserLoginUITexts.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;
using platform::WaitUntil;

namespace {

// Morphs the panel's main button between a labelled button and a small circle. GoToCircleState
// fades the label, shrinks and centres the button, may start the ring, and then calls back;
// GoToButtonState stops the ring, waits for its end and grows the button again. Both keep their
// routine in sequence_, so starting one cancels the other along with any callback it still held.
// QuickUpdateButtonForWindowType sets the final look without the morph, for when the panel opens.
// Taps are refused from the start of the shrink until the growth is over.
const char* ButtonTextKey(LoginUIWindowType type) {
  switch (type) {
    case LoginUIWindowType::MAIL: return TextoLocalizable("CONTINUAR");
    case LoginUIWindowType::REGISTER: return TextoLocalizable("REGISTRAR");
    case LoginUIWindowType::CODE: return TextoLocalizable("CONTINUAR");
    case LoginUIWindowType::UNLINK: return TextoLocalizable("DESVINCULAR");
    case LoginUIWindowType::CONGRATULATIONS: return TextoLocalizable("CERRAR");
    case LoginUIWindowType::WAITING_FIRST_CHECK: return nullptr;
  }
  return nullptr;
}

}  // namespace

void KVUserLoginUIMainButtonController::Awake() {
  if (platform::Image* s = shadow.Get()) s->gameObject().SetActive(false);
}

// A missing button counts as not interactable, so callers that test this treat the tap as refused.
bool KVUserLoginUIMainButtonController::IsInteractable() const {
  ButtonAnimated* b = mainButton.Get();
  return b && b->interactable;
}

void KVUserLoginUIMainButtonController::SetInteractable(bool on) {
  if (ButtonAnimated* b = mainButton.Get()) b->interactable = on;
}

void KVUserLoginUIMainButtonController::StopSequence() {
  if (sequence_) StopRoutine(sequence_);
  sequence_ = {};
}

// A missing ring counts as stopped; otherwise the routines that wait on this would never continue.
bool KVUserLoginUIMainButtonController::HasLoadingUIFillStopped() const {
  KVUserLoginUILoadingFill* fill = loginUILoadingFill.Get();
  return !fill || fill->HasStopped();
}

void KVUserLoginUIMainButtonController::PaintFace(LoginUIWindowType windowType) {
  if (platform::Image* face = buttonFace.Get())
    face->SetColor(windowType == LoginUIWindowType::WAITING_FIRST_CHECK ? idleFaceColor : faceColor);
}

void KVUserLoginUIMainButtonController::SetButtonText(LoginUIWindowType windowType) {
  PaintFace(windowType);
  platform::Text* text = buttonText.Get();
  const char* key = ButtonTextKey(windowType);
  // WAITING_FIRST_CHECK has a null key, so only the face colour changes and the old label stays.
  if (text && key) ShowLoginText(key, *text);
}

void KVUserLoginUIMainButtonController::GoToCircleState(bool sentToServer, std::function<void()> OnFinishedAnimDelegate) {
  StopSequence();
  sequence_ = StartRoutine(C_GoToCircle(sentToServer, std::move(OnFinishedAnimDelegate)));
}

// onFinished is taken by value so that it lives in the coroutine through the waits. The whole
// morph lasts 0.1 s plus the label's fade time plus the move time.
Routine KVUserLoginUIMainButtonController::C_GoToCircle(bool sentToServer, std::function<void()> onFinished) {
  SetInteractable(false);
  co_await WaitSeconds{0.1f};
  if (AnimRectTransformSizeDeltaPlayer* size = changeSizeAnim.Get()) {
    // Starting from the present size avoids a jump when this replaces a growth that was only half
    // done.
    size->SetStartValueAsCurrent();
    size->SetEndValue({circleWidth, circleHeigth, 0});
  }
  if (AnimTextColorPlayer* textAnim = buttonTextAnim.Get()) {
    textAnim->PlayAnim();
    // The label fades completely before the button shrinks around it. A player without animSO adds
    // no wait.
    co_await WaitSeconds{textAnim->animSO ? textAnim->animSO->animTime : 0.f};
  }
  if (platform::Animator* shadows = mainButtonShadowAnimator.Get()) shadows->Play("HideShadows");
  if (AnimRectTransformSizeDeltaPlayer* size = changeSizeAnim.Get()) size->PlayAnim();
  if (AnimRectTransformPositionPlayer* move = moveToCenterAnim.Get()) {
    move->SetStartValueAsCurrent();
    move->SetEndValue({buttonCirclePos.x, buttonCirclePos.y, 0});
    move->PlayAnim();
    // Size and move play together, but only the move is timed, so "in place" means that the move's
    // time has passed.
    co_await WaitSeconds{move->animSO ? move->animSO->animTime : 0.f};
  }
  if (sentToServer)
    if (KVUserLoginUILoadingFill* fill = loginUILoadingFill.Get()) fill->StartAnim();
  // Cleared before the callback, which may lead to GoToButtonState. Its StopSequence would
  // otherwise stop this routine from inside itself.
  sequence_ = {};
  if (onFinished) onFinished();
}

void KVUserLoginUIMainButtonController::GoToButtonState(LoginUIWindowType windowType) {
  StopSequence();
  // Done before the routine starts: after a normal shrink the label is faded out, so the text
  // changes unseen and C_GoToButton fades it back in.
  SetButtonText(windowType);
  sequence_ = StartRoutine(C_GoToButton());
}

Routine KVUserLoginUIMainButtonController::C_GoToButton() {
  if (KVUserLoginUILoadingFill* fill = loginUILoadingFill.Get()) fill->StopAnim();
  // The ring finishes its turn and its end part first, so the button does not grow with the ring
  // still drawn.
  co_await WaitUntil([this] { return HasLoadingUIFillStopped(); });
  KVUserLoginUIController* controller = loginUIManager.Get();
  // Read after the wait, so the place follows the controller's window at this moment.
  const platform::Vector2 pos = controller ? controller->GetButtonPosForCurrentWindow() : ButtonPosOther;
  if (AnimRectTransformSizeDeltaPlayer* size = changeSizeAnim.Get()) {
    size->SetStartValueAsCurrent();
    size->SetEndValue({ButtonSize.x, ButtonSize.y, 0});
    size->PlayAnim();
  }
  if (AnimRectTransformPositionPlayer* move = moveToCenterAnim.Get()) {
    move->SetStartValueAsCurrent();
    move->SetEndValue({pos.x, pos.y, 0});
    move->PlayAnim();
  }
  if (platform::Animator* shadows = mainButtonShadowAnimator.Get()) shadows->Play("ShowShadows");
  // The label starts to return 0.2 s into the growth and taps are accepted 0.4 s after that, 0.6 s
  // in all.
  co_await WaitSeconds{0.2f};
  if (AnimTextColorPlayer* textAnim = buttonTextAnim.Get()) textAnim->PlayAnimReverse();
  co_await WaitSeconds{0.4f};
  SetInteractable(true);
  sequence_ = {};
}

void KVUserLoginUIMainButtonController::QuickUpdateButtonForWindowType(LoginUIWindowType windowType) {
  StopSequence();
  // The list type is spelled out because the two players have different classes, and a plain
  // braced list could not deduce a common one.
  for (AnimCurvePlayer* p : std::initializer_list<AnimCurvePlayer*>{changeSizeAnim.Get(), moveToCenterAnim.Get()})
    if (p) p->CancelAnim();
  if (KVUserLoginUILoadingFill* fill = loginUILoadingFill.Get()) {
    fill->StopAnim();
    for (auto* p : {fill->startAnimPlayer.Get(), fill->loopAnimPlayer.Get(), fill->endAnimPlayer.Get()})
      if (p) p->CancelAnim();
    // The cancelled players will not bring the run to Finished, so it is marked as ended here;
    // HasStopped() is then true even if running_ is still set.
    fill->animHasStopped = true;
    if (platform::Image* image = fill->fillImage.Get()) image->SetFillAmount(0);
  }
  KVUserLoginUIController* controller = loginUIManager.Get();
  if (platform::RectTransform* rt = mainButtonRT.Get()) {
    rt->SetSizeDelta(ButtonSize);
    // Uses the controller's current window, not windowType, so the caller sets currentWindowType
    // first, as QuickActivateWindow does.
    rt->SetAnchoredPosition(controller ? controller->GetButtonPosForCurrentWindow() : ButtonPosOther);
  }
  if (AnimTextColorPlayer* textAnim = buttonTextAnim.Get()) {
    // The label at rest: the start of its fade.
    textAnim->CancelAnim();
    textAnim->reverseStartEnd = false;
    textAnim->SetInitialState();
  }
  if (platform::Animator* shadows = mainButtonShadowAnimator.Get()) shadows->Play("ShowShadows");
  SetButtonText(windowType);
  SetInteractable(true);
}

void KVUserLoginUIMainButtonController::PlayShadowFillAnim(platform::Vector3 position) {
  platform::Image* mark = shadow.Get();
  if (!mark) return;
  mark->gameObject().SetActive(true);
  if (platform::RectTransform* rt = mark->rectTransform(); rt && mark->gameObject().transform().parent()) {
    // The screen point in the button's own rectangle, whose centre is the mark's anchor.
    if (platform::RectTransform* button = mainButtonRT.Get()) {
      const platform::Rect r = button->screenRect();
      const platform::Vector2 size = button->size();
      // Converts screen units to the button's own. If the button is 444.41 wide but covers 888.82
      // on screen, sx is 0.5 and a touch 100 right of centre puts the mark at 50. An empty
      // rectangle uses 1, which avoids dividing by zero.
      const float sx = r.max.x > r.min.x ? size.x / (r.max.x - r.min.x) : 1;
      const float sy = r.max.y > r.min.y ? size.y / (r.max.y - r.min.y) : 1;
      rt->SetAnchoredPosition({(position.x - r.center().x) * sx, (position.y - r.center().y) * sy});
    }
  }
  if (AnimScalePlayer* scale = shadowScaleAnim.Get()) scale->PlayAnim();
  // The end of the colour animation hides the mark. Without that player nothing would hide it
  // later, so it is switched off at once.
  if (AnimImageColorPlayer* colour = shadowColorAnim.Get())
    colour->PlayAnim(nullptr, [this] {
      if (platform::Image* m = shadow.Get()) m->gameObject().SetActive(false);
    });
  else
    mark->gameObject().SetActive(false);
}

}  // namespace kelvora
