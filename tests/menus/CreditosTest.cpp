// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "StartupScenesFixture.h"
#include "menus/ListaCreditos.h"
#include "menus/MenuManager.h"
#include "platform/render/TextMesh.h"

using namespace kelvora;

namespace {

// Opens the real credits scene and checks it from outside: one test searches the text on show for
// what the loaded credits list holds, the other taps the back button and steps until the menu
// takes over.
class CreditosTest : public startup_scenes::StartupScenesFixture {
protected:
  std::string Textos() {
    std::string todo;
    // The newline after each text keeps a search from matching a phrase pieced together from two
    // neighbouring meshes.
    for (const auto& o : engine_->activeScene().objects())
      if (auto* t = o->GetComponent<platform::TextMesh>()) todo += t->text() + "\n";
    return todo;
  }
};

TEST_F(CreditosTest, ShowsTheTeamAndEveryLibraryFontAndVoiceWithItsLicence) {
  DataManager::SetIdioma("en");
  Abrir("creditos");
  const std::string textos = Textos();
  EXPECT_NE(textos.find("The Kelvora team"), std::string::npos) << textos;
  const ListaCreditos lista = ListaCreditos::Cargar();
  for (const auto& grupo : {lista.bibliotecas, lista.fuentes, lista.voces})
    for (const Credito& c : grupo) EXPECT_NE(textos.find(c.nombre + "  ·  " + c.licencia), std::string::npos) << c.nombre;
}

TEST_F(CreditosTest, BackLeavesForTheMenuTitleASecondLaterEvenWhenTappedTwice) {
  DataManager::SetCinematica(1);
  Abrir("creditos");
  Pasos(120);
  Tocar("BotonVolverCreditos");
  Tocar("BotonVolverCreditos");
  Pasos(50);
  EXPECT_EQ(Escena(), "creditos");
  // With the 50 steps above this makes 70 since the second tap, so the change of scene must fall
  // between those two marks.
  Pasos(20);
  EXPECT_EQ(Escena(), "Menu");
  Pasos(2);
  ASSERT_NE(MenuManager::Instance(), nullptr);
  EXPECT_EQ(MenuManager::Instance()->estado(), MenuManager::EstadosMenu::Titulo);
}

}  // namespace
