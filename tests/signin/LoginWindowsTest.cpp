// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in panel over the forest: which window shows and how it is set up, the main button of
// each, and what a parent's wrong input does (a pop-up at once, and nothing sent).
#include <set>

#include "online/KVUserLoginUIMailWindow.h"
#include "platform/input/Clipboard.h"
#include "platform/ui/TouchAreas.h"
#include "tests/signin/LoginFixture.h"

namespace kelvora::testing {
namespace {

constexpr const char* kMail = "ana.garcia+peques@correo.example";

TEST_F(LoginTest, EachWindowHasItsSetupAndItsMainButton) {
  DataManager::KVLoginUserMail(kMail);
  AbrirMenu();
  AbrirPanel();
  struct Caso {
    W tipo;
    const char* boton;  // nullptr: the label stays as it was
    float y;
  };
  for (Caso c : {Caso{W::MAIL, "CONTINUAR", -215}, Caso{W::REGISTER, "REGISTRAR", -215}, Caso{W::CODE, "CONTINUAR", -150},
                 Caso{W::UNLINK, "DESVINCULAR", -215}, Caso{W::CONGRATULATIONS, "CERRAR", -215},
                 Caso{W::WAITING_FIRST_CHECK, nullptr, -215}}) {
    SCOPED_TRACE(std::string(Name(c.tipo)));
    const std::string antes = TextoBoton();
    ui().QuickActivateWindow(c.tipo);
    Paso();
    EXPECT_EQ(Activas(), std::vector<W>{c.tipo});
    EXPECT_EQ(TextoBoton(), c.boton ? Es(c.boton) : antes);
    EXPECT_EQ(PosBoton(), platform::Vector2(0, c.y));
    EXPECT_NEAR(TamBoton().x, 444.41f, 0.01f);
    EXPECT_NEAR(TamBoton().y, 126.f, 0.01f);
    EXPECT_TRUE(boton().IsInteractable());
  }

  // What each window shows as it becomes visible, and gives up as it hides.
  ui().QuickActivateWindow(W::MAIL);
  auto* campo = En<platform::InputField>("LoginCampoMail");
  EXPECT_EQ(campo->text(), kMail);
  EXPECT_TRUE(campo->IsInteractable());
  ui().QuickActivateWindow(W::REGISTER);
  EXPECT_FALSE(campo->interactable());
  auto* casilla = En<platform::Toggle>("LoginCasillaPrivacidad");
  EXPECT_FALSE(casilla->isOn());
  EXPECT_TRUE(casilla->IsInteractable());
  EXPECT_EQ(En<platform::Text>("LoginMailRegistro")->text(), kMail);
  Pulsar("LoginCasillaPrivacidad");
  EXPECT_TRUE(casilla->isOn());
  ui().QuickActivateWindow(W::CODE);
  EXPECT_FALSE(casilla->interactable());
  EXPECT_EQ(En<platform::Text>("LoginFraseCodigo")->text(), std::string("Hemos enviado un código de 6 cifras a ") + kMail);
  ui().QuickActivateWindow(W::REGISTER);
  EXPECT_FALSE(casilla->isOn()) << "the privacy box starts off each time";
  for (auto [tipo, texto] : {std::pair{W::UNLINK, "LoginMailDesvincular"}, std::pair{W::CONGRATULATIONS, "LoginMailEnhorabuena"}}) {
    ui().QuickActivateWindow(tipo);
    EXPECT_EQ(En<platform::Text>(texto)->text(), kMail);
  }
  // Nothing is asked of the server by looking.
  EXPECT_TRUE(Peticiones().empty());
}

TEST_F(LoginTest, OpeningPicksTheWindowFromTheSavedLink) {
  struct Caso {
    const char* mail;
    const char* passkey;
    bool comprobando;  // the start-up check never answers
    W ventana;
  };
  for (Caso c : {Caso{"", "", false, W::MAIL}, Caso{kMail, "", false, W::MAIL}, Caso{kMail, "clave", false, W::UNLINK},
                 Caso{kMail, "clave", true, W::WAITING_FIRST_CHECK}}) {
    SCOPED_TRACE(std::string(Name(c.ventana)) + " " + c.passkey);
    DataManager::KVLoginUserMail(c.mail);
    DataManager::KVLoginPasskey(c.passkey);
    // A check that never answers, or one that fails on the way (the saved link is kept).
    server.Script("/kvuser/kv-login.php", c.comprobando ? 0 : 503, "");
    AbrirMenu();
    if (c.comprobando) {
      ASSERT_TRUE(Hasta([&] { return !server.Requests().empty(); }));
    } else {
      ASSERT_TRUE(Hasta([] { return KVUserLoginManager::Instance()->bFinishedLoginCheck; }));
    }
    EXPECT_FALSE(MenuEnlaces::EntradaBloqueada());
    AbrirPanel();
    EXPECT_TRUE(KVUserLoginUIController::Visible());
    EXPECT_TRUE(MenuEnlaces::EntradaBloqueada()) << "the forest takes no touches under the panel";
    EXPECT_EQ(Activas(), std::vector<W>{c.ventana});
    if (c.ventana == W::UNLINK) {
      EXPECT_EQ(TextoBoton(), Es("DESVINCULAR"));
      EXPECT_EQ(En<platform::Text>("LoginMailDesvincular")->text(), kMail);
    }
    if (c.ventana == W::MAIL) {
      EXPECT_EQ(En<platform::InputField>("LoginCampoMail")->text(), c.mail);
    }
    if (c.comprobando) {
      // Its main button does nothing while the check runs.
      Pulsar("LoginBotonPrincipal");
      Segundos(1);
      EXPECT_EQ(Activas(), std::vector<W>{W::WAITING_FIRST_CHECK});
      EXPECT_TRUE(boton().IsInteractable());
    }
    engine_.reset();
    DataManager::KVLoginUserMail("");
    DataManager::KVLoginPasskey("");
  }
}

TEST_F(LoginTest, ShowingTwiceLogsOnceAndHidingGivesTheForestBack) {
  AbrirMenu();
  platform::LogCapture log;
  KVUserLoginManager::OpenLoginUI();
  KVUserLoginManager::OpenLoginUI();
  EXPECT_EQ(log.Count("Login UI already visible"), 1);
  Segundos(0.5f);
  EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
  EXPECT_TRUE(ui().panelCanvas->enabled());

  Pulsar("LoginBotonCerrar");
  EXPECT_FALSE(KVUserLoginUIController::Visible());
  EXPECT_TRUE(MenuEnlaces::EntradaBloqueada()) << "a tap on the panel fading out is not the forest's";
  Segundos(0.5f);
  EXPECT_FALSE(ui().panelCanvas->enabled()) << "faded away";
  EXPECT_FALSE(MenuEnlaces::EntradaBloqueada());
  KVUserLoginManager::CloseLoginUI();
  EXPECT_EQ(log.Count("Login UI already not visible"), 1);
  // Nothing of the hidden panel is left to touch.
  for (const platform::TouchArea& a : platform::CollectTouchAreas()) EXPECT_EQ(a.name.rfind("Login", 0), std::string::npos) << a.name;

  // The back key closes the panel and only the panel: the forest stays where it was.
  const Estado estado = menu->estado();
  AbrirPanel();
  Tecla(platform::Key::Escape);
  EXPECT_FALSE(KVUserLoginUIController::Visible());
  Segundos(0.5f);
  EXPECT_EQ(menu->estado(), estado);
}

TEST_F(LoginTest, WrongInputShowsItsPopUpAtOnceAndSendsNothing) {
  AbrirMenu();
  AbrirPanel();
  // Bad addresses, typed as a parent types them.
  for (const char* malo : {"a@b.", "ana", "ana@", "@correo.es", "ana@correo", "ana@.correo.es", "ana@correo.es."}) {
    SCOPED_TRACE(malo);
    auto* campo = En<platform::InputField>("LoginCampoMail");
    campo->SetText("");
    Pulsar("LoginCampoMail");
    EXPECT_TRUE(campo->isFocused());
    Escribir(malo);
    Pulsar("LoginBotonPrincipal");
    EXPECT_TRUE(PopUpMuestra(P::MAIL_NOT_VALID));
    Pulsar("LoginPopUpAceptar");
    Segundos(0.4f);
    EXPECT_FALSE(popUp().IsShown());
    EXPECT_EQ(Activas(), std::vector<W>{W::MAIL});
    EXPECT_TRUE(boton().IsInteractable());
  }
  EXPECT_EQ(DataManager::KVLoginUserMail(), "") << "a bad address is not saved";

  DataManager::KVLoginUserMail(kMail);
  ui().QuickActivateWindow(W::REGISTER);
  Pulsar("LoginBotonPrincipal");
  EXPECT_TRUE(PopUpMuestra(P::ACCEPT_PRIVACY_POLICY));
  Pulsar("LoginPopUpAceptar");
  Segundos(0.4f);
  EXPECT_FALSE(popUp().IsShown());

  // The code: fewer than six digits pasted, then the button.
  ui().QuickActivateWindow(W::CODE);
  platform::Clipboard::SetText("12 34\n");
  Pulsar("LoginCampoCodigo");
  Tecla(platform::Key::Paste);
  EXPECT_EQ(ui().GetCurrentWindow()->gameObject().GetComponent<KVUserLoginUICodeInputController>()->Code(), "1234");
  Pulsar("LoginBotonPrincipal");
  EXPECT_TRUE(PopUpMuestra(P::CODE_NOT_VALID));
  EXPECT_EQ(popUp().popUpText->text(), "El código no es válido");
  platform::Clipboard::SetText("");
  Segundos(4);
  EXPECT_TRUE(Peticiones().empty());
  EXPECT_EQ(Activas(), std::vector<W>{W::CODE});
}

// Every control of every window and of the pop-up, from 4:3 to 20:9: at least 5 % of the screen
// width each way, and none hidden under another.
TEST_F(LoginTest, EveryControlIsAtLeastFivePercentOfTheScreenWide) {
  for (auto [ancho, alto] : {std::pair{1440, 1080}, std::pair{1920, 1080}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(ancho) + "x" + std::to_string(alto));
    AbrirMenu(ancho, alto);
    AbrirPanel();
    const float minimo = 0.05f * static_cast<float>(ancho);
    std::set<std::string> vistos;
    // Over the pop-up, only its own controls can be reached.
    auto revisar = [&](const std::string& donde, const char* prefijo = "Login") {
      Paso();
      std::vector<platform::TouchArea> panel;
      for (const platform::TouchArea& t : platform::CollectTouchAreas())
        if (t.name.rfind(prefijo, 0) == 0) panel.push_back(t);
      for (const platform::TouchArea& t : panel) {
        vistos.insert(t.name);
        EXPECT_GE(std::min(t.w, t.h), minimo) << donde << ": " << t.name;
        EXPECT_GE(t.x, 0) << donde << ": " << t.name << " off screen";
        EXPECT_LE(t.x + t.w, static_cast<float>(ancho)) << donde << ": " << t.name << " off screen";
      }
      for (std::size_t i = 0; i < panel.size(); ++i)
        for (std::size_t j = i + 1; j < panel.size(); ++j)
          EXPECT_FALSE(platform::TouchAreasTooClose(panel[i], panel[j]))
              << donde << ": " << panel[i].name << " and " << panel[j].name;
    };
    for (W tipo : {W::MAIL, W::REGISTER, W::CODE, W::UNLINK, W::CONGRATULATIONS, W::WAITING_FIRST_CHECK}) {
      ui().QuickActivateWindow(tipo);
      revisar(std::string(Name(tipo)));
    }
    popUp().ShowPopUp(P::SERVER_ERROR);
    Segundos(0.5f);
    revisar("pop-up", "LoginPopUp");
    for (const char* b : {"LoginBotonPrincipal", "LoginBotonCerrar", "LoginBotonAtras", "LoginCampoMail", "LoginCasillaPrivacidad",
                          "LoginEnlacePrivacidad", "LoginCampoCodigo", "LoginBotonReenviar", "LoginTecla0", "LoginTeclaBorrar",
                          "LoginPopUpAceptar"})
      EXPECT_TRUE(vistos.count(b)) << b << " was never on screen";
    engine_.reset();
  }
}

TEST(LoginMailCheck, TakesWhatARealAddressHoldsAndRefusesWhatCannotBeOne) {
  for (const char* bueno : {"a@b.c", "ana.garcia+peques@correo.example", "x@sub.dominio.muy-largo-de-verdad.example",
                            "niño@correo.es", "пример@почта.рф", "用户@例子.广告", "a@bü.c"})
    EXPECT_TRUE(KVUserLoginUIMailWindow::IsAValidMail(bueno)) << bueno;
  for (const char* malo : {"", "a@b.", "a@bc", "@bc.de", "a@.bc", "a@bc.", "a@b@c.de", "ab.cd", "a@b", "日@本.", "日@.本"})
    EXPECT_FALSE(KVUserLoginUIMailWindow::IsAValidMail(malo)) << malo;
  // Characters, not bytes: three code points after the "@" are enough, however many bytes.
  EXPECT_TRUE(KVUserLoginUIMailWindow::IsAValidMail("é@ü.ñ"));
  EXPECT_FALSE(KVUserLoginUIMailWindow::IsAValidMail("é@ü."));
}

}  // namespace
}  // namespace kelvora::testing
