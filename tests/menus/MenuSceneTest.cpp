// SPDX-License-Identifier: GPL-3.0-or-later
// The built "Menu" scene: what a child can touch is big enough on every screen, every text is in
// the strings file, the forest drags within its witches, and each witch looks different in each
// of her states.
#include "tests/menus/MenuFixture.h"

#include <cmath>
#include <set>

#include "language/LocalizationManager.h"
#include "language/Localizator.h"
#include "menus/Boton.h"
#include "menus/BotonEnlace.h"
#include "menus/BotonIdioma.h"
#include "menus/BotonPoliticaPrivacidad.h"
#include "menus/BotonSeleccion.h"
#include "menus/BotonUsuario.h"
#include "platform/physics/Collider.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/Texture.h"
#include "platform/ui/TouchAreas.h"

namespace kelvora::testing {
namespace {

// Every touch area on screen, in each place and panel a child reaches, at 16:9 and 4:3: at least
// 4.5 % of the screen width each way and a world unit across. Areas the screen's edge cuts (a
// neighbouring witch half in view) are left to the next scroll.
TEST_F(MenuTest, EveryButtonIsAtLeastFourAndAHalfPercentOfTheScreenWide) {
  for (auto [ancho, alto] : {std::pair{1920, 1080}, std::pair{1440, 1080}}) {
    SCOPED_TRACE(std::to_string(ancho) + "x" + std::to_string(alto));
    DataManager::SetEstadoBruja(1, 4, false);
    DataManager::SetMinijuego(1, true, false);
    Abrir({}, nullptr, ancho, alto);
    const float minimo = 0.045f * static_cast<float>(ancho);
    const float unidad = static_cast<float>(ancho) / (2 * platform::Camera::Main()->halfExtents().x);
    std::set<std::string> vistos;
    auto revisar = [&](const char* donde) {
      Asentar();
      for (const platform::TouchArea& t : platform::CollectTouchAreas()) {
        if (t.x <= 0 || t.y <= 0 || t.x + t.w >= static_cast<float>(ancho) || t.y + t.h >= static_cast<float>(alto)) continue;
        vistos.insert(t.name);
        EXPECT_GE(std::min(t.w, t.h), minimo) << donde << ": " << t.name;
        EXPECT_GE(std::min(t.w, t.h), unidad * 0.99f) << donde << ": " << t.name;
      }
    };
    revisar("title");
    menu->EntradaMenu("config");
    revisar("settings");
    menu->EntradaMenu("idioma");
    revisar("languages");
    menu->EntradaMenu("idioma");
    menu->EntradaMenu("play-titulo");
    revisar("forest");
    // The ad banner's space lies on the bottom edge, and nothing to touch lies in it.
    const float bandaPx = static_cast<float>(alto) / (2 * platform::Camera::Main()->halfExtents().y);
    for (const platform::TouchArea& t : platform::CollectTouchAreas())
      EXPECT_LE(t.y + t.h, static_cast<float>(alto) - bandaPx + 1) << t.name << " reaches into the banner's space";
    platform::Object* banner = Objeto("EspacioBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(platform::Camera::Main()->WorldToScreen(banner->transform().position()).y, bandaPx / 2, 2);
    menu->EntradaReinicio(1);
    revisar("reset");
    menu->EntradaMenu("cancela-reinicio");
    menu->EntradaMinijuego(1);
    revisar("characters");
    menu->EntradaMenu("atras-avatar");
    Asentar();
    menu->EntradaSeleccion(2);
    revisar("house");
    menu->EntradaMenu("selec-papa");
    revisar("locked");
    for (const char* b : {"ContenedorBotonPlay", "BotonConfig", "AudioIcono", "Bandera_jp", "BotonPlay", "BotonRepetir",
                          "BotonPlayMinijuego", "BotonSi", "BotonJugarMinijuego", "BotonOkCasa", "BotonPersonaje3"})
      EXPECT_TRUE(vistos.count(b)) << b << " was never on screen";
    engine_.reset();
  }
}

TEST_F(MenuTest, EveryTextOfTheMenuIsInTheStringsFile) {
  Abrir();
  Paso();
  const auto* cadenas = LocalizationManager::Strings();
  ASSERT_NE(cadenas, nullptr);
  std::set<std::string> claves;
  for (const auto& c : *cadenas)
    if (const std::string* es = c.Find("es")) claves.insert(*es);
  int textos = 0;
  for (const auto& o : engine_->activeScene().objects())
    if (auto* l = o->GetComponent<Localizator>()) {
      ++textos;
      const std::string clave = l->_textoInicial.empty() ? o->GetComponent<platform::TextMesh>()->text() : l->_textoInicial;
      EXPECT_TRUE(claves.count(clave)) << o->name() << ": \"" << clave << "\"";
    }
  EXPECT_GT(textos, 20);
}

TEST_F(MenuTest, ForestDragStaysBetweenTheFirstAndLastWitchAndStaysWhereReleased) {
  Abrir(ResultadoEscena::Regreso::Bosque);
  Asentar();
  platform::Object* pivote = menu->def().selectionScreenPivot.Get();
  const float x0 = pivote->transform().position().x;
  const platform::Vector2 inicio = {platform::Input::ScreenWidth() * 0.5f, platform::Input::ScreenHeight() * 0.5f};
  // Far to the left: the forest stops at the last witch.
  platform::Input::FeedTouch(3, platform::TouchPhase::Began, inicio);
  Paso();
  for (int i = 1; i <= 30; ++i) {
    platform::Input::FeedTouch(3, platform::TouchPhase::Moved, {inicio.x - 200.f * static_cast<float>(i), inicio.y});
    Paso();
  }
  EXPECT_FLOAT_EQ(pivote->transform().position().x, menu->minPivote());
  platform::Input::FeedTouch(3, platform::TouchPhase::Ended, {inicio.x - 6000, inicio.y});
  Paso(30);
  EXPECT_FLOAT_EQ(pivote->transform().position().x, menu->minPivote());
  EXPECT_EQ(menu->brujaFoco(), 1);
  // A mouse drag to the right stops at the first witch.
  platform::Input::FeedMouseButton(0, true, inicio);
  Paso();
  for (int i = 1; i <= 40; ++i) {
    platform::Input::FeedMouseMove({inicio.x + 300.f * static_cast<float>(i), inicio.y});
    Paso();
  }
  platform::Input::FeedMouseButton(0, false, {inicio.x + 12000, inicio.y});
  Paso();
  EXPECT_FLOAT_EQ(pivote->transform().position().x, menu->maxPivote());
  EXPECT_FLOAT_EQ(menu->maxPivote(), x0);
  // Focusing a witch scrolls to her; a finger dragging during the scroll moves nothing.
  Paso();
  menu->EntradaFoco(3, false);
  platform::Input::FeedTouch(4, platform::TouchPhase::Began, inicio);
  Paso();
  for (int i = 1; i <= 20; ++i) {
    platform::Input::FeedTouch(4, platform::TouchPhase::Moved, {inicio.x + 100.f * static_cast<float>(i), inicio.y});
    Paso();
  }
  platform::Input::FeedTouch(4, platform::TouchPhase::Ended, inicio);
  Segundos(4);
  EXPECT_FALSE(menu->moviendoPivote());
  EXPECT_FLOAT_EQ(pivote->transform().position().x, menu->def().PresentacionBrujas[2].PosicionPivote);
}

// The share of pixels that differ clearly between two rasters of the same size.
float Diferencia(const platform::Texture& a, const platform::Texture& b) {
  int distintos = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const platform::Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
      if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a) > 0.3f) ++distintos;
    }
  return static_cast<float>(distintos) / static_cast<float>(a.width() * a.height());
}

TEST_F(MenuTest, EachWitchLooksDifferentInEachOfHerStates) {
  Abrir();
  for (const PresentacionBruja& p : menu->def().PresentacionBrujas) {
    std::vector<platform::TexturePtr> estados;
    for (int s = 1; s <= p.UltimoEstado; ++s) {
      const std::string nombre = "menu/bruja-" + std::to_string(&p - menu->def().PresentacionBrujas.data() + 1) + "-" + std::to_string(s);
      platform::PicturePtr pic = platform::PictureLibrary::Find(nombre);
      ASSERT_TRUE(pic) << nombre;
      estados.push_back(pic->Raster(128));
      ASSERT_TRUE(estados.back()) << nombre;
    }
    for (std::size_t i = 0; i < estados.size(); ++i)
      for (std::size_t j = i + 1; j < estados.size(); ++j)
        EXPECT_GT(Diferencia(*estados[i], *estados[j]), 0.02f) << "states " << i + 1 << " and " << j + 1;
  }
}

}  // namespace
}  // namespace kelvora::testing
