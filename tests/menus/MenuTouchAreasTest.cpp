// SPDX-License-Identifier: GPL-3.0-or-later
// What the touch areas list in the menu scenes: every target a finger can use now, and nothing a
// panel covers.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "StartupScenesFixture.h"
#include "menus/MenuManager.h"
#include "platform/ui/TouchAreas.h"

using namespace kelvora;

namespace {

// Opens menu scenes through the shared fixture, runs frames and compares the names reported by
// CollectTouchAreas with the targets a finger should reach. The first test checks four scenes and
// then a button that appears only after input. The second opens and closes two panels over the
// title and checks both directions of the change.
class MenuTouchAreasTest : public startup_scenes::StartupScenesFixture {
protected:
  // The set drops order and duplicates, so the tests ask only whether a name is present. It is a
  // snapshot: after a tap or a menu input it must be taken again.
  std::set<std::string> Nombres() {
    std::set<std::string> n;
    for (const platform::TouchArea& a : platform::CollectTouchAreas()) n.insert(a.name);
    return n;
  }
};

TEST_F(MenuTouchAreasTest, EachSceneListsTheTargetsItsComponentsReadTouchesOn) {
  struct Caso {
    const char* escena;
    std::vector<std::string> esperados;
  };
  const Caso casos[] = {
      {"Cinematica", {"BotonCinematicaSkip"}},
      {"creditos", {"BotonVolverCreditos"}},
      {"EleccionNivel", {"BotonAtrasEdad", "BotonBorrarEdad", "Numero0", "Numero1", "Numero5", "Numero9"}},
      {"Menu", {"ContenedorBotonPlay", "BotonConfig", "BotonIdiomas", "BotonValorar", "BotonModo"}},
  };
  DataManager::SetCinematica(1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escena);
    Abrir(c.escena);
    Pasos(90);
    const std::set<std::string> vistos = Nombres();
    // Extra areas do not fail the test, only missing ones do, and EXPECT lets the loop report each
    // missing name.
    for (const std::string& e : c.esperados) EXPECT_TRUE(vistos.count(e)) << e;
  }
  // The age entry's confirm button only counts once there is an age to confirm.
  Abrir("EleccionNivel");
  Pasos(30);
  EXPECT_FALSE(Nombres().count("BotonPlayEdad"));
  Tocar("Numero4");
  EXPECT_TRUE(Nombres().count("BotonPlayEdad"));
}

TEST_F(MenuTouchAreasTest, APanelOverTheTitleHidesTheTitlesButtons) {
  DataManager::SetCinematica(1);
  Abrir("Menu");
  Pasos(60);
  MenuManager* menu = MenuManager::Instance();
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> titulo = {"ContenedorBotonPlay", "BotonConfig", "BotonIdiomas", "BotonValorar", "BotonModo"};
  struct Panel {
    const char* abrir;
    const char* cerrar;
    const char* propio;  // one of the panel's own buttons
  };
  // Settings closes with its own input, while languages sends "idioma" both times. The second pass
  // starts from the title that the first one restored.
  for (const Panel& p : {Panel{"config", "atras-config", "BotonCerrar"}, Panel{"idioma", "idioma", "Bandera_jp"}}) {
    SCOPED_TRACE(p.abrir);
    menu->EntradaMenu(p.abrir);
    Pasos(60);
    std::set<std::string> vistos = Nombres();
    EXPECT_TRUE(vistos.count(p.propio));
    for (const std::string& b : titulo) EXPECT_FALSE(vistos.count(b)) << b << " is listed under the panel";
    menu->EntradaMenu(p.cerrar);
    Pasos(60);
    vistos = Nombres();
    EXPECT_FALSE(vistos.count(p.propio));
    for (const std::string& b : titulo) EXPECT_TRUE(vistos.count(b)) << b;
  }
}

}  // namespace
