// SPDX-License-Identifier: GPL-3.0-or-later
// One physical press is one input. Every touch target of the menu's screens, the age entry and
// the zone's hub is clicked with the mouse and tapped with a finger, once each from the same
// screen, and the inputs the scene's state machine takes for it are counted.
#include <functional>

#include "MenuFixture.h"
#include "platform/ui/TouchAreas.h"

namespace kelvora::testing {
namespace {

struct Vista {
  const char* nombre;
  std::function<void(MenuTest&)> abrir;
};

void AbrirMenu(MenuTest& t, std::initializer_list<const char*> entradas, int bruja = 0) {
  t.Abrir();
  for (const char* e : entradas) t.menu->EntradaMenu(e);
  if (bruja > 0) t.menu->EntradaSeleccion(bruja);
  t.Asentar();
}

void AbrirEscena(MenuTest& t, const char* escena) {
  t.Abrir();
  t.engine_->LoadSceneNow(escena);
  t.Segundos(1.5f);
}

enum class Via { Raton, Dedo };

// A press at the middle of an area (screenshot pixels, y down), let go the next frame.
void Pulsar(MenuTest& t, const platform::TouchArea& a, Via via) {
  const platform::Vector2 p{a.x + a.w / 2, platform::Input::ScreenHeight() - (a.y + a.h / 2)};
  if (via == Via::Raton) {
    platform::Input::FeedMouseButton(0, true, p);
    t.Paso();
    platform::Input::FeedMouseButton(0, false, p);
  } else {
    platform::Input::FeedTouch(3, platform::TouchPhase::Began, p);
    t.Paso();
    platform::Input::FeedTouch(3, platform::TouchPhase::Ended, p);
  }
  t.Paso(3);
}

TEST_F(MenuTest, EveryTargetTakesOneInputPerClickAndPerTap) {
  const Vista vistas[] = {
      {"title", [](MenuTest& t) { AbrirMenu(t, {}); }},
      {"settings", [](MenuTest& t) { AbrirMenu(t, {"config"}); }},
      {"languages", [](MenuTest& t) { AbrirMenu(t, {"idioma"}); }},
      {"forest", [](MenuTest& t) { AbrirMenu(t, {"play-titulo"}); }},
      {"house", [](MenuTest& t) { AbrirMenu(t, {"play-titulo"}, 1); }},
      {"age entry", [](MenuTest& t) { AbrirEscena(t, "EleccionNivel"); }},
      {"zone hub", [](MenuTest& t) { AbrirEscena(t, "ZonaDidactica"); }},
  };
  int total = 0;
  for (const Vista& vista : vistas) {
    engine_.reset();
    vista.abrir(*this);
    const std::vector<platform::TouchArea> areas = platform::CollectTouchAreas();
    EXPECT_FALSE(areas.empty()) << vista.nombre;
    for (size_t i = 0; i < areas.size(); ++i) {
      int entradas[2] = {0, 0};
      for (Via via : {Via::Raton, Via::Dedo}) {
        engine_.reset();
        vista.abrir(*this);
        platform::LogCapture log;
        Pulsar(*this, areas[i], via);
        entradas[via == Via::Dedo] = log.Count("MaquinaEstados: estado");
      }
      SCOPED_TRACE(std::string(vista.nombre) + ", \"" + areas[i].name + "\"");
      EXPECT_LE(entradas[0], 1) << "a click";
      EXPECT_LE(entradas[1], 1) << "a tap";
      EXPECT_EQ(entradas[0], entradas[1]) << "a click and a tap differ";
      total += entradas[1];
    }
  }
  EXPECT_GT(total, 30) << "most targets feed an input";
}

}  // namespace
}  // namespace kelvora::testing
