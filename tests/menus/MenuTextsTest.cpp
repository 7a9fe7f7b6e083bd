// SPDX-License-Identifier: GPL-3.0-or-later
// Every word of the menu scenes in all sixteen languages, measured as laid out: each keeps to
// the room it was given (taking a second line before it shrinks), is never drawn smaller than
// 70 % of the size its neighbours have, and never crosses the rim of the panel it stands on.
#include "tests/menus/MenuFixture.h"

#include <string>
#include <vector>

#include "language/LocalizationManager.h"
#include "language/Localizator.h"
#include "menus/TextoAjustado.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace kelvora::testing {
namespace {

const std::vector<std::string> kIdiomas = {"es", "en", "it", "fr", "ru", "de", "sv", "pt",
                                           "no", "fi", "da", "cs", "ct", "ko", "jp", "ca"};
// The panel pictures' rim, in world units from their edge.
constexpr float kBorde = 0.3f;

// The picture of the panel a text stands on: a sibling called "Fondo" (the panels of the menu).
const platform::SpriteRenderer* PanelDe(const platform::Object& o) {
  const platform::Transform* padre = o.transform().parent();
  if (!padre) return nullptr;
  const platform::Transform* fondo = padre->Find("Fondo");
  return fondo ? fondo->gameObject().GetComponent<platform::SpriteRenderer>() : nullptr;
}

int Revisar(platform::Scene& escena, const std::string& donde) {
  int vistos = 0;
  for (auto& o : escena.objects()) {
    auto* mesh = o->GetComponent<platform::TextMesh>();
    if (!mesh || !o->activeInHierarchy() || !o->GetComponent<Localizator>()) continue;
    const std::string texto = mesh->text();
    if (texto.empty() || texto == " ") continue;
    ++vistos;
    const std::string que = donde + ", " + o->name() + ": \"" + texto + "\"";
    if (auto* ajuste = o->GetComponent<TextoAjustado>()) {
      const platform::Vector2 b = mesh->blockSize();
      EXPECT_LE(b.x, ajuste->AnchoMaximo + 1e-3f) << que;
      if (ajuste->AltoMaximo > 0) {
        EXPECT_LE(b.y, ajuste->AltoMaximo + 1e-3f) << que;
      }
      EXPECT_GE(mesh->size(), 0.7f * ajuste->tamInicial() - 1e-4f) << que << " is shrunk below 70 %";
    }
    if (const platform::SpriteRenderer* panel = PanelDe(*o)) {
      const platform::Rect p = panel->worldBounds(), t = mesh->worldBounds();
      EXPECT_GE(t.min.x, p.min.x + kBorde - 1e-3f) << que << " crosses the panel's left rim";
      EXPECT_LE(t.max.x, p.max.x - kBorde + 1e-3f) << que << " crosses the panel's right rim";
      EXPECT_GE(t.min.y, p.min.y + kBorde - 1e-3f) << que << " crosses the panel's bottom rim";
      EXPECT_LE(t.max.y, p.max.y - kBorde + 1e-3f) << que << " crosses the panel's top rim";
    }
  }
  return vistos;
}

TEST_F(MenuTest, EveryTextOfTheMenuKeepsToItsRoomInEveryLanguage) {
  for (const std::string& idioma : kIdiomas) {
    SCOPED_TRACE(idioma);
    DataManager::SetIdioma(idioma);
    DataManager::SetEstadoBruja(1, 4, false);
    Abrir();
    gm->SeleccionarIdioma(idioma);
    Asentar();
    int vistos = Revisar(engine_->activeScene(), "title");
    menu->EntradaMenu("config");
    Asentar();
    vistos += Revisar(engine_->activeScene(), "settings");
    menu->EntradaMenu("atras-config");
    Asentar();
    menu->EntradaMenu("idioma");
    Asentar();
    vistos += Revisar(engine_->activeScene(), "languages");
    menu->EntradaMenu("idioma");
    Asentar();
    menu->EntradaMenu("play-titulo");
    Asentar();
    vistos += Revisar(engine_->activeScene(), "forest");
    menu->EntradaReinicio(1);
    Asentar();
    vistos += Revisar(engine_->activeScene(), "reset");
    menu->EntradaMenu("cancela-reinicio");
    Asentar();
    menu->EntradaSeleccion(2);
    Asentar();
    vistos += Revisar(engine_->activeScene(), "house");
    menu->EntradaMenu("selec-papa");
    Segundos(0.6f);
    vistos += Revisar(engine_->activeScene(), "locked character");
    EXPECT_GT(vistos, 15);
    engine_.reset();
  }
  DataManager::SetIdioma("es");
}

}  // namespace
}  // namespace kelvora::testing
