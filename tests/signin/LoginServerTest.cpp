// SPDX-License-Identifier: GPL-3.0-or-later
// A parent links the game through the screens against a real kelvora-server process: the
// address, the registration, a wrong code and then the one from the mail, the congratulations,
// and later the unlink.
#include <filesystem>

#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/signin/LoginFixture.h"

namespace kelvora::testing {
namespace {

class LoginServerTest : public LoginTest {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(online_testing::ServerProcess::Binary()))
      GTEST_SKIP() << "kelvora-server is not built in this configuration";
    LoginTest::SetUp();
    server_ = std::make_unique<online_testing::ServerProcess>(datos_.Path());
    ASSERT_NE(server_->Port(), 0) << server_->Log();
    platform::Settings::Set("server.base_url", server_->BaseUrl());
  }
  /// The window shows and its button is back.
  bool Lista(W tipo) {
    return Hasta([&] { return Activas() == std::vector<W>{tipo} && boton().IsInteractable(); }, 30);
  }

  kelvora::testing::TempFolder datos_;
  std::unique_ptr<online_testing::ServerProcess> server_;
};

TEST_F(LoginServerTest, MailRegisterCodeThenUnlink) {
  const std::string mail = "mama+kelvora@familia.example";
  AbrirMenu();
  AbrirPanel();
  Pulsar("LoginCampoMail");
  Escribir(mail);
  Tecla(platform::Key::Return);  // the keyboard's Return sends it too
  ASSERT_TRUE(Lista(W::REGISTER)) << server_->Log();
  EXPECT_EQ(En<platform::Text>("LoginMailRegistro")->text(), mail);
  Pulsar("LoginCasillaPrivacidad");
  Pulsar("LoginBotonPrincipal");
  ASSERT_TRUE(Lista(W::CODE)) << server_->Log();
  std::optional<std::string> codigo;
  ASSERT_TRUE(Hasta([&] { return (codigo = server_->NewestCode()).has_value(); }));

  // A wrong code first.
  const std::string malo = *codigo == "000000" ? "111111" : "000000";
  Pulsar("LoginCampoCodigo");
  Escribir(malo);
  ASSERT_TRUE(Hasta([&] { return popUp().IsShown(); }, 30));
  EXPECT_TRUE(PopUpMuestra(P::OTP_NOT_VALID));
  EXPECT_TRUE(DataManager::KVLoginPasskey().empty());
  Pulsar("LoginPopUpAceptar");
  Segundos(0.3f);  // the pop-up's fade takes the touches until it is gone
  ASSERT_TRUE(Lista(W::CODE));

  Pulsar("LoginCampoCodigo");
  Escribir(*codigo);
  ASSERT_TRUE(Lista(W::CONGRATULATIONS)) << server_->Log();
  EXPECT_EQ(En<platform::Text>("LoginMailEnhorabuena")->text(), mail);
  EXPECT_FALSE(DataManager::KVLoginPasskey().empty());
  EXPECT_TRUE(KVUserLoginManager::Instance()->UserIsLoggedIn());
  Pulsar("LoginBotonPrincipal");
  EXPECT_FALSE(KVUserLoginUIController::Visible());
  Segundos(1);

  AbrirPanel();
  EXPECT_EQ(Activas(), std::vector<W>{W::UNLINK});
  EXPECT_EQ(En<platform::Text>("LoginMailDesvincular")->text(), mail);
  Pulsar("LoginBotonPrincipal");
  ASSERT_TRUE(Lista(W::MAIL));
  EXPECT_TRUE(DataManager::KVLoginPasskey().empty());
  EXPECT_TRUE(DataManager::KVLoginUserMail().empty());
  EXPECT_FALSE(popUp().IsShown());
}

}  // namespace
}  // namespace kelvora::testing
