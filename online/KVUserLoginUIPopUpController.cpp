// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIPopUpController.h"

#include "language/TextoLocalizable.h"
#include "online/KVUserLoginUITexts.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Shows one message at a time over the sign-in panel, chosen by enum value or passed as ready
// text. These Spanish strings are the lookup keys that GetTextFromPopUpStrings returns and
// ShowLoginText turns into the displayed text. shown_ holds the logical state and changes at once,
// while the canvas may stay on until the fade-out's "_PopUpHidden" event arrives.
const char* const KVUserLoginUIPopUpController::mailNotValidPopUpString = TextoLocalizable("Mail incorrecto");
const char* const KVUserLoginUIPopUpController::acceptPrivacyPolicyPopUpString =
    TextoLocalizable("Debe aceptar la política de privacidad para continuar");
const char* const KVUserLoginUIPopUpController::connectionWithServerFailed =
    TextoLocalizable("La conexión con el servidor ha fallado");
const char* const KVUserLoginUIPopUpController::serverFailed = TextoLocalizable("Error de servidor");
const char* const KVUserLoginUIPopUpController::errorSendingMail = TextoLocalizable("Error al enviar el correo");
const char* const KVUserLoginUIPopUpController::otpNotValid =
    TextoLocalizable("El código introducido no es válido. Por favor, inténtelo de nuevo");
const char* const KVUserLoginUIPopUpController::codeFormatNotValid = TextoLocalizable("El código no es válido");
const char* const KVUserLoginUIPopUpController::signInNotSetUp =
    TextoLocalizable("El inicio de sesión no está configurado en este dispositivo");

KVUserLoginUIPopUpController::KVUserLoginUIPopUpController() {
  DefineOperation("B_ClosePopUp", [this] { B_ClosePopUp(); });
  DefineOperation("_PopUpShown", [] {});
  DefineOperation("_PopUpHidden", [this] {
    // A pop-up shown again during its fade-out has shown_ true by now, so a late event does not
    // switch off the new message.
    if (platform::Canvas* canvas = canvasCanvas.Get(); canvas && !shown_) canvas->SetEnabled(false);
  });
}

void KVUserLoginUIPopUpController::Awake() {
  if (platform::Canvas* canvas = canvasCanvas.Get()) canvas->SetEnabled(false);
  // The object stays active, and from here on the pop-up is shown and hidden through its canvas.
  if (platform::Object* go = canvasGO.Get()) go->SetActive(true);
}

std::string KVUserLoginUIPopUpController::GetTextFromPopUpStrings(LoginUIPopUpStrings popUp) {
  switch (popUp) {
    case LoginUIPopUpStrings::MAIL_NOT_VALID: return mailNotValidPopUpString;
    case LoginUIPopUpStrings::ACCEPT_PRIVACY_POLICY: return acceptPrivacyPolicyPopUpString;
    case LoginUIPopUpStrings::CONNECT_SERVER_FAIL: return connectionWithServerFailed;
    case LoginUIPopUpStrings::SERVER_ERROR: return serverFailed;
    case LoginUIPopUpStrings::ERROR_SENDING_MAIL: return errorSendingMail;
    case LoginUIPopUpStrings::OTP_NOT_VALID: return otpNotValid;
    case LoginUIPopUpStrings::CODE_NOT_VALID: return codeFormatNotValid;
    case LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP: return signInNotSetUp;
  }
  // Reached only by a value outside the cases above. The empty result makes ShowPopUp open with a
  // blank text instead of looking up an empty key.
  platform::Log::Error("There isn't a string for this pop up string " +
                       std::to_string(static_cast<int>(popUp)));
  return "";
}

void KVUserLoginUIPopUpController::ShowPopUp(LoginUIPopUpStrings popUp) {
  last_ = popUp;
  const std::string key = GetTextFromPopUpStrings(popUp);
  if (platform::Text* text = popUpText.Get()) {
    if (key.empty())
      text->SetText("");
    else
      ShowLoginText(key, *text);
  }
  shown_ = true;
  if (platform::Canvas* canvas = canvasCanvas.Get()) canvas->SetEnabled(true);
  if (platform::Animator* animator = m_animator.Get()) animator->Play("FadeIn");
}

// The message is displayed as given, without a lookup, so the login font is set here directly.
// last_ keeps the previous enum value.
void KVUserLoginUIPopUpController::ShowPopUp(const std::string& message) {
  if (platform::Text* text = popUpText.Get()) {
    text->SetText(message);
    SetLoginFont(*text);
  }
  shown_ = true;
  if (platform::Canvas* canvas = canvasCanvas.Get()) canvas->SetEnabled(true);
  if (platform::Animator* animator = m_animator.Get()) animator->Play("FadeIn");
}

// Has no shown_ test, unlike HidePopUp, so it also cuts short a fade-out that is still running.
// ShowLoginUI relies on this to start without an old message.
void KVUserLoginUIPopUpController::HidePopUpAtOnce() {
  shown_ = false;
  if (platform::Animator* animator = m_animator.Get()) animator->Play("Oculto");
  if (platform::Canvas* canvas = canvasCanvas.Get()) canvas->SetEnabled(false);
}

void KVUserLoginUIPopUpController::HidePopUp() {
  if (!shown_) return;
  // Cleared before the fade starts: "_PopUpHidden" switches the canvas off only when this is
  // false, and the next back key already goes to the panel.
  shown_ = false;
  if (platform::Animator* animator = m_animator.Get())
    animator->Play("FadeOut");
  else if (platform::Canvas* canvas = canvasCanvas.Get())
    canvas->SetEnabled(false);
}

}  // namespace kelvora
