// SPDX-License-Identifier: GPL-3.0-or-later
// Backgrounds and veils of the menu scenes reach every edge of every screen shape a child's
// device has, from 4:3 to 21:9, and the skies show no seam where a picture's pad meets its sky.
#include "tests/menus/MenuFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgRasterizer.h"

namespace kelvora::testing {
namespace {

constexpr std::pair<int, int> kPantallas[] = {{1024, 768}, {1920, 1080}, {2400, 1080}, {2520, 1080}};

platform::Object* Descendiente(platform::Object& o, std::string_view ruta) {
  platform::Object* actual = &o;
  while (actual && !ruta.empty()) {
    const std::string_view nombre = ruta.substr(0, ruta.find('/'));
    ruta = ruta.size() > nombre.size() ? ruta.substr(nombre.size() + 1) : std::string_view{};
    platform::Object* siguiente = nullptr;
    for (platform::Transform* t : actual->transform().children())
      if (t->gameObject().name() == nombre) siguiente = &t->gameObject();
    actual = siguiente;
  }
  return actual;
}

// The picture of `o` covers the main camera's whole view.
void Cubre(const platform::Object* o, const std::string& donde) {
  ASSERT_NE(o, nullptr) << donde;
  auto* sr = o->GetComponent<platform::SpriteRenderer>();
  ASSERT_NE(sr, nullptr) << donde;
  const platform::Rect vista = platform::Camera::Main()->viewRect();
  const platform::Rect r = sr->worldBounds();
  EXPECT_LE(r.min.x, vista.min.x) << donde;
  EXPECT_LE(r.min.y, vista.min.y) << donde << ": the bottom edge shows";
  EXPECT_GE(r.max.x, vista.max.x) << donde;
  EXPECT_GE(r.max.y, vista.max.y) << donde << ": the top edge shows";
}

TEST_F(MenuTest, EveryBackgroundAndVeilCoversTheScreenFromFourThirdsToTwentyOneNinths) {
  for (auto [ancho, alto] : kPantallas) {
    const std::string tam = std::to_string(ancho) + "x" + std::to_string(alto);
    Abrir({}, nullptr, ancho, alto);
    Asentar();
    Cubre(Objeto("FondoTitulo"), tam + " title");
    menu->EntradaMenu("config");
    Asentar();
    Cubre(Descendiente(*Objeto("PantallaConfiguracion"), "Contenido/Velo"), tam + " settings");
    menu->EntradaMenu("atras-config");
    Asentar();
    menu->EntradaMenu("idioma");
    Asentar();
    Cubre(Descendiente(*Objeto("PantallaIdiomas"), "Contenido/Velo"), tam + " languages");
    menu->EntradaMenu("idioma");
    Asentar();
    menu->EntradaMenu("play-titulo");
    Asentar();
    Cubre(Objeto("FondoBosque"), tam + " forest");
    menu->EntradaSeleccion(2);
    Asentar();
    Cubre(Objeto("FondoCasa"), tam + " house");
    menu->EntradaMenu("selec-papa");  // still locked: the message and its veil
    Segundos(0.6f);
    Cubre(Descendiente(*Objeto("MensajeBloqueo"), "Contenido/Velo"), tam + " locked character");
    engine_.reset();

    Abrir({}, nullptr, ancho, alto);
    engine_->LoadSceneNow("EleccionNivel");
    Paso(2);
    Cubre(Objeto("Fondo"), tam + " age entry");
    engine_.reset();
  }
}

// The skies above the title and the forest are a flat pad over a soft gradient: the two meet
// in one shade, with no line across the top of a 4:3 screen.
TEST(MenuSkies, ThePadAboveTheSkyMeetsItWithoutASeam) {
  for (const char* nombre : {"menu/fondo-titulo", "menu/fondo-bosque"}) {
    SCOPED_TRACE(nombre);
    std::ifstream f(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures/" + nombre + ".svg");
    std::stringstream texto;
    texto << f.rdbuf();
    // 1000 x 700: the pad ends 400 of the 2800 view-box units down, at row 100.
    SDL_Surface* s = platform::SvgRasterizer::Rasterize(texto.str(), 1000, 700);
    ASSERT_NE(s, nullptr);
    auto pixel = [&](int x, int y) {
      const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int x : {20, 300, 520}) {  // clear of the sun and the clouds
      const auto arriba = pixel(x, 96), abajo = pixel(x, 104);
      for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(arriba[c] - abajo[c]), 2) << "column " << x << " channel " << c;
    }
    SDL_FreeSurface(s);
  }
}

}  // namespace
}  // namespace kelvora::testing
