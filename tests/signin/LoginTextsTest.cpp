// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the sign-in screens and of the parental gate in all sixteen languages, measured
// as laid out: each window, the main button's label for it, every pop-up message and the gate's
// heading for every reason it is shown. None is drawn under 70 % of its size, none leaves its
// room or crosses its panel's rim.
#include "online/ParentalControlManager.h"
#include "tests/signin/LoginFixture.h"
#include "tests/support/UiTexts.h"

namespace kelvora::testing {
namespace {

// A long address, as parents have: the code window's sentence carries it.
constexpr const char* kMail = "familia.garcia.lopez@correo.example";

TEST_F(LoginTest, EveryTextOfTheSignInScreensAndTheGateKeepsToItsPanelInEveryLanguage) {
  const std::vector<W> ventanas = {W::MAIL, W::REGISTER, W::CODE, W::UNLINK, W::CONGRATULATIONS, W::WAITING_FIRST_CHECK};
  const std::vector<P> avisos = {P::MAIL_NOT_VALID,     P::ACCEPT_PRIVACY_POLICY, P::CONNECT_SERVER_FAIL,
                                 P::SERVER_ERROR,       P::ERROR_SENDING_MAIL,    P::OTP_NOT_VALID,
                                 P::CODE_NOT_VALID,     P::SIGN_IN_NOT_SET_UP};
  const std::vector<ParentalControlObjective> motivos = {ParentalControlObjective::REVIEW, ParentalControlObjective::MOREGAMES,
                                                         ParentalControlObjective::UPDATE, ParentalControlObjective::LOGIN,
                                                         ParentalControlObjective::PRIVACY};
  for (const std::string& idioma : test_support::TodosLosIdiomas()) {
    SCOPED_TRACE(idioma);
    DataManager::SetIdioma(idioma);
    DataManager::KVLoginUserMail(kMail);
    AbrirMenu();
    gm->SeleccionarIdioma(idioma);
    Paso(2);
    AbrirPanel();
    // The keypad is a card of its own beside the panel.
    const std::vector<const platform::RectTransform*> panel = {En<platform::RectTransform>("LoginPanel"),
                                                               En<platform::RectTransform>("LoginTeclado")};
    int vistos = 0;
    for (W tipo : ventanas) {
      ui().QuickActivateWindow(tipo);
      Paso(2);
      for (auto& w : ui().windowsList)
        if (w && w->windowType == tipo) vistos += test_support::RevisarTextosUi(w->gameObject(), panel, 16, std::string(Name(tipo)));
      vistos += test_support::RevisarTextosUi(*Objeto("LoginBotonPrincipal"), panel, 16,
                                              std::string(Name(tipo)) + "'s main button");
    }
    for (P aviso : avisos) {
      popUp().ShowPopUp(aviso);
      Segundos(0.4f);
      vistos += test_support::RevisarTextosUi(*Objeto("LoginPopUpTarjeta"), {En<platform::RectTransform>("LoginPopUpTarjeta")},
                                              16, "pop-up " + std::to_string(static_cast<int>(aviso)));
      popUp().HidePopUpAtOnce();
      Paso();
    }
    KVUserLoginManager::CloseLoginUI();
    Segundos(0.5f);
    auto& puerta = *ParentalControlManager::Instance();
    for (ParentalControlObjective motivo : motivos) {
      puerta.ActivateParentalControl(motivo, [] {}, [] {});
      Segundos(0.5f);
      // The panel picture's rim is 40 units wide at this size.
      vistos += test_support::RevisarTextosUi(*Objeto("Panel"), {En<platform::RectTransform>("Panel")}, 40,
                                              "gate for " + std::string(Name(motivo)));
      puerta.B_BackButton();
      Segundos(0.5f);
    }
    EXPECT_GT(vistos, 6 * 3 + 8 * 2 + 5 * 16) << "every window, pop-up and gate was drawn";
    engine_.reset();
  }
}

// An address far longer than most (80 characters; the mail field takes up to 254) is the parent's
// own text, not a translation: it is drawn smaller rather than across the panel's rim, down to
// 40 % of its size.
TEST_F(LoginTest, AVeryLongAddressStaysWithinThePanel) {
  const std::string largo = std::string(30, 'a') + ".familia.garcia.lopez@correo-de-la-familia.example";
  DataManager::KVLoginUserMail(largo);
  AbrirMenu();
  AbrirPanel();
  const std::vector<const platform::RectTransform*> panel = {En<platform::RectTransform>("LoginPanel"),
                                                             En<platform::RectTransform>("LoginTeclado")};
  for (W tipo : {W::REGISTER, W::CODE, W::UNLINK, W::CONGRATULATIONS}) {
    ui().QuickActivateWindow(tipo);
    Paso(2);
    int vistos = 0;
    for (auto& w : ui().windowsList)
      if (w && w->windowType == tipo)
        vistos += test_support::RevisarTextosUi(w->gameObject(), panel, 16, std::string(Name(tipo)), 0.4f);
    EXPECT_GE(vistos, 2) << Name(tipo);
  }
}

}  // namespace
}  // namespace kelvora::testing
