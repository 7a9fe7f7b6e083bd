// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's timed sequences as a parent sees them: the main button shrinking into its loading
// circle and growing back, the three seconds every reply's window waits for, the failure that
// brings the window back with its pop-up, the code that sends itself, and taps where a finger
// lands at the wrong moment.
#include "online/KVUserLoginUICodeDigit.h"
#include "online/KVUserLoginUILoadingFill.h"
#include "tests/signin/LoginFixture.h"

namespace kelvora::testing {
namespace {

constexpr const char* kMail = "papa@familia.example";

class LoginSequenceTest : public LoginTest {
protected:
  void AMail() {
    AbrirMenu();
    AbrirPanel();
    Pulsar("LoginCampoMail");
    Escribir(kMail);
  }
  bool EsCirculo() const {
    return std::abs(TamBoton().x - 112.3f) < 0.5f && std::abs(TamBoton().y - 112.3f) < 0.5f &&
           platform::Vector2::Distance(PosBoton(), {0, 65}) < 0.5f;
  }
  bool EsBoton(float y) const {
    return std::abs(TamBoton().x - 444.41f) < 0.5f && std::abs(TamBoton().y - 126.f) < 0.5f &&
           platform::Vector2::Distance(PosBoton(), {0, y}) < 0.5f;
  }
  bool Anillo() const { return !boton().HasLoadingUIFillStopped(); }
  int Cuantas(const std::string& ruta) {
    int n = 0;
    for (auto& p : Peticiones()) n += p.path == ruta;
    return n;
  }
};

TEST_F(LoginSequenceTest, TheButtonBecomesTheLoadingCircleAndTheNextWindowWaitsThreeSeconds) {
  server.Script("/kvuser/kv-mail.php", 0, "");  // the reply never comes: the test plays the manager
  AMail();
  Pulsar("LoginBotonPrincipal");
  EXPECT_FALSE(boton().IsInteractable()) << "no second press from the first frame on";
  // 0.1 s, the label's fade (0.15 s), then size and place (0.3 s).
  Segundos(0.7f);
  EXPECT_TRUE(EsCirculo()) << TamBoton().x << " at " << PosBoton().y;
  EXPECT_TRUE(Anillo());
  EXPECT_TRUE(Activas().empty()) << "the window has faded out";
  ASSERT_TRUE(Hasta([&] { return Cuantas("/kvuser/kv-mail.php") == 1; }));
  EXPECT_NE(Peticiones().back().body.find("mail=papa%40familia.example"), std::string::npos) << Peticiones().back().body;
  EXPECT_EQ(DataManager::KVLoginUserMail(), kMail);

  // What the manager does with an "ok": the code window, after the forced delay.
  ui().ChangeToWindowState(true, W::CODE);
  Segundos(2.9f);
  EXPECT_TRUE(EsCirculo());
  EXPECT_TRUE(Anillo());
  EXPECT_TRUE(Activas().empty());
  // The window never shows before the ring has stopped; then the button grows back under it.
  bool visto = false;
  for (int i = 0; i < 180 && !visto; ++i) {
    Paso();
    if (!Activas().empty()) {
      visto = true;
      EXPECT_FALSE(Anillo());
    }
  }
  ASSERT_TRUE(visto);
  EXPECT_EQ(Activas(), std::vector<W>{W::CODE});
  EXPECT_EQ(TextoBoton(), Es("CONTINUAR"));
  Segundos(0.7f);
  EXPECT_TRUE(EsBoton(-150)) << TamBoton().x << " at " << PosBoton().y;
  EXPECT_TRUE(boton().IsInteractable());
  EXPECT_EQ(boton().buttonText->color().a, 1.f) << "the label is back";
}

TEST_F(LoginSequenceTest, AFailureBringsTheWindowBackWithItsAddressAndThePopUpAfterASecondAndAHalf) {
  server.Script("/kvuser/kv-mail.php", 500, "");
  AMail();
  Pulsar("LoginBotonPrincipal");
  ASSERT_TRUE(Hasta([&] { return popUp().IsShown(); }));
  EXPECT_TRUE(PopUpMuestra(P::CONNECT_SERVER_FAIL));
  Segundos(0.5f);
  EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
  EXPECT_EQ(En<platform::InputField>("LoginCampoMail")->text(), kMail);
  EXPECT_TRUE(EsBoton(-215));
  EXPECT_TRUE(boton().IsInteractable());

  // The timing, from the moment the failure reaches the screens.
  Pulsar("LoginPopUpAceptar");
  ui().ChangeToLoadingState(true, nullptr);
  Segundos(1);
  ui().PetitionFailShowPopUp(P::SERVER_ERROR);
  Segundos(1.4f);
  EXPECT_FALSE(popUp().IsShown());
  EXPECT_TRUE(Activas().empty());
  Segundos(0.2f);
  EXPECT_TRUE(PopUpMuestra(P::SERVER_ERROR));
  EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
}

TEST_F(LoginSequenceTest, TheBackButtonWorksOnlyInTheRegisterWindow) {
  AbrirMenu();
  AbrirPanel();
  for (W tipo : {W::MAIL, W::CODE, W::UNLINK, W::CONGRATULATIONS, W::WAITING_FIRST_CHECK}) {
    ui().QuickActivateWindow(tipo);
    ui().B_BackButton();
    Segundos(0.5f);
    EXPECT_EQ(Activas(), std::vector<W>{tipo}) << Name(tipo);
    EXPECT_FALSE(boton().IsMorphing());
  }
  DataManager::KVLoginUserMail(kMail);
  ui().QuickActivateWindow(W::REGISTER);
  Pulsar("LoginBotonAtras");
  EXPECT_FALSE(boton().IsInteractable());
  bool anillo = false;
  ASSERT_TRUE(Hasta([&] {
    anillo = anillo || Anillo();
    return Activas() == std::vector<W>{W::MAIL};
  }, 1.5f)) << "back to the mail window without the three seconds";
  EXPECT_FALSE(anillo) << "nothing is sent, so no ring";
  EXPECT_EQ(En<platform::InputField>("LoginCampoMail")->text(), kMail);
  Segundos(1);
  EXPECT_TRUE(boton().IsInteractable());
  EXPECT_TRUE(Peticiones().empty());
}

TEST_F(LoginSequenceTest, TheSixthDigitSendsTheCodeWhetherTypedOrTappedOnTheKeypad) {
  DataManager::KVLoginUserMail(kMail);
  server.Script("/kvuser/kv-otp.php", 0, "");
  AbrirMenu();
  AbrirPanel();
  ui().QuickActivateWindow(W::CODE);
  auto caja = [&](int n) { return En<KVUserLoginUICodeDigit>("LoginCifra" + std::to_string(n)); };
  Pulsar("LoginCampoCodigo");
  EXPECT_TRUE(caja(1)->selected());
  Escribir("12345");
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(caja(n)->digit(), std::to_string(n));
  EXPECT_TRUE(caja(6)->selected());
  EXPECT_FALSE(caja(5)->selected());
  Segundos(1);
  EXPECT_TRUE(Peticiones().empty());
  Escribir("6");
  EXPECT_FALSE(boton().IsInteractable()) << "sent without a press";
  ASSERT_TRUE(Hasta([&] { return Cuantas("/kvuser/kv-otp.php") == 1; }));
  EXPECT_NE(Peticiones().back().body.find("otp=123456"), std::string::npos);

  ui().QuickActivateWindow(W::CODE);
  EXPECT_EQ(caja(1)->digit(), "") << "a fresh entry";
  for (const char* tecla : {"LoginTecla9", "LoginTecla8", "LoginTecla7", "LoginTeclaBorrar", "LoginTecla0"}) Pulsar(tecla);
  EXPECT_EQ(caja(3)->digit(), "0");
  // Two fingers on two keys in the same frame: both digits count.
  const platform::Vector2 a = Centro("LoginTecla1"), b = Centro("LoginTecla2");
  platform::Input::FeedTouch(1, platform::TouchPhase::Began, a);
  platform::Input::FeedTouch(2, platform::TouchPhase::Began, b);
  Paso();
  platform::Input::FeedTouch(1, platform::TouchPhase::Ended, a);
  platform::Input::FeedTouch(2, platform::TouchPhase::Ended, b);
  Paso();
  EXPECT_EQ(caja(5)->digit(), "2");
  Pulsar("LoginTecla3");
  ASSERT_TRUE(Hasta([&] { return Cuantas("/kvuser/kv-otp.php") == 2; }));
  EXPECT_NE(Peticiones().back().body.find("otp=980123"), std::string::npos) << Peticiones().back().body;
}

TEST_F(LoginSequenceTest, TapsAtTheWrongMomentDoNoHarm) {
  server.Script("/kvuser/kv-mail.php", 200, R"({"result":"no"})");
  AMail();
  // Two fingers on the main button at once, then a third tap while it shrinks: one request.
  const platform::Vector2 p = Centro("LoginBotonPrincipal");
  platform::Input::FeedTouch(1, platform::TouchPhase::Began, p);
  platform::Input::FeedTouch(2, platform::TouchPhase::Began, p + platform::Vector2{20, 0});
  Paso();
  platform::Input::FeedTouch(1, platform::TouchPhase::Ended, p);
  platform::Input::FeedTouch(2, platform::TouchPhase::Ended, p + platform::Vector2{20, 0});
  Paso();
  Segundos(0.2f);
  Pulsar("LoginBotonPrincipal");
  // Taps on the window fading out reach nothing.
  Pulsar("LoginCampoMail");
  EXPECT_FALSE(En<platform::InputField>("LoginCampoMail")->isFocused());
  ASSERT_TRUE(Hasta([&] { return Activas() == std::vector<W>{W::REGISTER}; }));
  EXPECT_EQ(Cuantas("/kvuser/kv-mail.php"), 1);
  // A tap while the button is still growing back does nothing either.
  EXPECT_FALSE(boton().IsInteractable());
  Pulsar("LoginBotonPrincipal");
  EXPECT_FALSE(popUp().IsShown()) << "the privacy check did not run";
  Segundos(1);
  EXPECT_TRUE(boton().IsInteractable());

  // Closed in the middle of a request: the reply lands quietly, and the panel opens clean.
  Pulsar("LoginBotonAtras");
  ASSERT_TRUE(Hasta([&] { return Activas() == std::vector<W>{W::MAIL} && boton().IsInteractable(); }));
  Pulsar("LoginBotonPrincipal");
  Segundos(0.2f);
  Pulsar("LoginBotonCerrar");
  EXPECT_FALSE(KVUserLoginUIController::Visible());
  ASSERT_TRUE(Hasta([&] { return Cuantas("/kvuser/kv-mail.php") == 2; }));
  Segundos(5);
  AbrirPanel();
  EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
  EXPECT_TRUE(EsBoton(-215));
  EXPECT_TRUE(boton().IsInteractable());
  EXPECT_FALSE(Anillo());
  EXPECT_EQ(TextoBoton(), Es("CONTINUAR"));

  // A failure that lands while the panel is closed leaves no stale pop-up for the next opening.
  server.Script("/kvuser/kv-mail.php", 500, "");
  Pulsar("LoginBotonPrincipal");
  Segundos(0.2f);
  Pulsar("LoginBotonCerrar");
  ASSERT_TRUE(Hasta([&] { return Cuantas("/kvuser/kv-mail.php") == 3; }));
  Segundos(3);
  AbrirPanel();
  EXPECT_FALSE(popUp().IsShown());
  EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
}

}  // namespace
}  // namespace kelvora::testing
