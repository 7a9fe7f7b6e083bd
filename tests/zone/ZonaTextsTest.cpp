// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the zone's scenes in all sixteen languages, measured as laid out on the narrowest
// screen (4:3): the hub and its puzzle sizes, each exercise with its title, instruction and praise.
// Each keeps to its room (taking a second line before it shrinks), is never drawn under 70 % of
// its size, the size its neighbours have, and stays on screen.
#include "ZonaFixture.h"
#include "language/Localizator.h"
#include "platform/render/TextMesh.h"
#include "tests/support/UiTexts.h"
#include "zone/AjusteTexto.h"
#include "zone/ZonaDidacticaManager.h"

namespace kelvora::testing {
namespace {

int Revisar(platform::Scene& escena, const std::string& donde) {
  int vistos = 0;
  platform::Camera* camara = platform::Camera::Main();
  for (auto& o : escena.objects()) {
    auto* mesh = o->GetComponent<platform::TextMesh>();
    auto* ajuste = o->GetComponent<AjusteTexto>();
    if (!mesh || !ajuste || !o->activeInHierarchy() || mesh->text().empty()) continue;
    ++vistos;
    const std::string que = donde + ", " + o->name() + ": \"" + mesh->text() + "\"";
    const platform::Vector3 escala = o->transform().localScale();
    const platform::Vector2 b = mesh->blockSize();
    EXPECT_LE(b.x * escala.x, ajuste->AnchoMaximo + 1e-3f) << que;
    if (ajuste->AltoMaximo > 0) {
      EXPECT_LE(b.y * escala.y, ajuste->AltoMaximo + 1e-3f) << que;
    }
    EXPECT_GE(mesh->size(), 0.7f * ajuste->tamInicial() - 1e-4f)
        << que << " drawn at " << mesh->size() << " of " << ajuste->tamInicial();
    const platform::Rect t = mesh->worldBounds();
    const platform::Vector2 a = camara->WorldToScreen({t.min.x, t.min.y, 0}), z = camara->WorldToScreen({t.max.x, t.max.y, 0});
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && z.x <= platform::Input::ScreenWidth() && z.y <= platform::Input::ScreenHeight())
        << que << " leaves the screen";
  }
  return vistos;
}

TEST_F(ZonaTest, EveryTextOfTheZoneKeepsToItsRoomInEveryLanguage) {
  struct Caso {
    const char* escena;
    int tipo;
  };
  const std::vector<Caso> casos = {{"ZonaDidactica", 0}, {"Didactico", 1},  {"Didactico2", 2}, {"Didactico2", 3},
                                   {"Didactico2", 4},    {"Didactico3", 3}, {"Didactico3", 4}, {"Didactico3", 5}};
  for (const std::string& idioma : test_support::TodosLosIdiomas()) {
    SCOPED_TRACE(idioma);
    for (const Caso& c : casos) {
      const std::string donde = std::string(c.escena) + " " + std::to_string(c.tipo);
      Motor(1024, 768);
      DataManager::SetIdioma(idioma);
      Abrir(c.escena, c.tipo, 1);
      Segundos(1.6f);
      int vistos = Revisar(engine_->activeScene(), donde);
      if (auto* zm = Controlador<ZonaDidacticaManager>("ZonaDidacticaManager")) {
        // The puzzle sizes, as the puzzle tile opens them.
        ASSERT_TRUE(zm->EntradaMenu("Rompecabezas"));
        Segundos(1);
        vistos += Revisar(engine_->activeScene(), donde + " sizes");
      } else {
        // The praise at the end.
        platform::Object* bravo = nullptr;
        for (auto& o : engine_->activeScene().objects())
          if (o->name() == "Bravo") bravo = o.get();
        ASSERT_NE(bravo, nullptr) << donde;
        bravo->SetActive(true);
        Pasos(2);
        vistos += Revisar(engine_->activeScene(), donde + " praise");
      }
      EXPECT_GE(vistos, 2) << donde;
    }
  }
  DataManager::SetIdioma("es");
}

}  // namespace
}  // namespace kelvora::testing
