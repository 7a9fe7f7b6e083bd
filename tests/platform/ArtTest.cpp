// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the level scene: every name the gameplay code asks for exists at its size,
// rasterizes to something visible, keeps to the palette and to what the SVG rasterizer draws,
// and the scenery strips tile sideways without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Palette.h"
#include "platform/render/PictureLibrary.h"

using namespace kelvora::platform;
namespace fs = std::filesystem;

namespace {

// Root for both the picture library and the direct file reads, so the two look at the same files.
// Picture names are paths below it without the extension.
const std::string kPictures = std::string(KELVORA_SOURCE_DIR) + "/assets/pictures";

// One picture the game needs, with the size it must have in the scene.
struct Expected {
  std::string name;
  float width, height;  // world units
};

// The names and sizes listed in docs/art-gameplay.md: the contract with the gameplay code.
std::vector<Expected> ExpectedPictures() {
  std::vector<Expected> e;
  // Width and height by hero number. The five poses of a hero share one size, so changing pose
  // does not change the picture's extent; portraits are 1.2 square for all four.
  const float heroSize[4][2] = {{1.4f, 1.2f}, {1.1f, 1.0f}, {1.4f, 1.3f}, {1.7f, 1.5f}};
  for (int n = 0; n < 4; ++n) {
    for (const char* pose : {"volar-1", "volar-2", "subir", "aterrizar", "paralizado"})
      e.push_back({"gameplay/heroe-" + std::to_string(n) + "-" + pose, heroSize[n][0], heroSize[n][1]});
    e.push_back({"gameplay/heroe-" + std::to_string(n) + "-retrato", 1.2f, 1.2f});
  }
  // Five pictures for each number from 1 to 6, 30 in all. The strips among them must also pass the
  // tiling test at the end.
  for (int w = 1; w <= 6; ++w) {
    std::string s = std::to_string(w);
    e.push_back({"gameplay/fondos/cielo-" + s, 20, 10});
    e.push_back({"gameplay/fondos/lejos-" + s, 20, 4});
    e.push_back({"gameplay/fondos/medio-" + s, 20, 3});
    e.push_back({"gameplay/fondos/suelo-" + s, 20, 4.f});
    e.push_back({"gameplay/peligros/animal-" + s, 1.6f, 1.2f});
  }
  const std::vector<Expected> rest = {
      {"gameplay/sombra", 1.4f, 0.4f}, {"gameplay/polvo", 0.6f, 0.5f}, {"gameplay/estela", 0.5f, 0.5f},
      {"gameplay/estrella", 1, 1}, {"gameplay/powerup-gigante", 1.2f, 1.2f},
      {"gameplay/powerup-iman", 1.2f, 1.2f}, {"gameplay/powerup-diminuto", 1.2f, 1.2f},
      {"gameplay/powerup-bomba", 1.2f, 1.2f}, {"gameplay/multiforma", 1.6f, 1.6f},
      {"gameplay/multicolor", 1.6f, 1.6f}, {"gameplay/marcador-fin", 1, 2.4f},
      {"gameplay/marcador-repetir", 0.8f, 7.f}, {"gameplay/girar-dispositivo", 6, 6}, {"gameplay/cartel-final", 2, 2.6f},
      {"gameplay/peligros/pajaro-1", 1.2f, 1}, {"gameplay/peligros/pajaro-2", 1.2f, 1},
      {"gameplay/peligros/bruja", 2, 1.6f}, {"gameplay/bruja-buena", 2, 2.6f},
      {"gameplay/mano-tutorial", 1.4f, 1.6f}, {"gameplay/mano-toque", 1.2f, 1.2f},
      {"gameplay/fx/brillo", 0.8f, 0.8f}, {"gameplay/fx/explosion", 1.6f, 1.6f},
      {"gameplay/fx/humo", 1, 1}, {"gameplay/fx/chispa", 0.4f, 0.4f},
      {"gameplay/fx/corazon", 0.8f, 0.8f}, {"gameplay/fx/halo", 3, 3},
      {"gameplay/fx/filtro-bonus", 18, 10}, {"gameplay/globo", 1, 1.5f},
      {"gameplay/globo-estrella", 1, 1.5f}, {"gameplay/globo-brillo-1", 0.3f, 0.4f},
      {"gameplay/globo-brillo-2", 0.12f, 0.12f}, {"gameplay/botones/pausa", 1.4f, 1.4f},
      {"gameplay/botones/continuar", 1.4f, 1.4f}, {"gameplay/botones/atras", 1.4f, 1.4f},
      {"gameplay/botones/casa", 1.4f, 1.4f}, {"gameplay/botones/repetir", 1.4f, 1.4f},
      {"gameplay/botones/ok", 1.4f, 1.4f}, {"gameplay/pantallas/pausa", 8, 6},
      {"gameplay/pantallas/fin", 8, 6}, {"gameplay/pantallas/perdido", 8, 6},
      {"gameplay/pantallas/fin-minijuego", 8, 6}, {"gameplay/pantallas/velo", 4, 4},
      {"gameplay/hud/caldero", 1.6f, 1.8f}, {"gameplay/hud/caldero-relleno", 0.9f, 1.1f},
      {"gameplay/hud/barra-vacia", 4, 0.6f}, {"gameplay/hud/barra-verde", 3.8f, 0.44f},
      {"gameplay/hud/barra-naranja", 3.8f, 0.44f}, {"gameplay/hud/barra-roja", 3.8f, 0.44f},
      {"gameplay/hud/marco-retrato", 1.4f, 1.4f}, {"gameplay/hud/contador-bonus", 6, 1.4f},
      {"gameplay/hud/hueco", 1, 1}, {"gameplay/hud/marco-estrellas", 2.6f, 1.2f},
      {"gameplay/hud/marco-modelo", 1.8f, 1.8f}, {"gameplay/hud/ayuda", 1.6f, 1.6f},
      {"gameplay/hud/medidor-altura", 0.6f, 6}, {"gameplay/hud/medidor-marca", 0.8f, 0.5f},
      {"gameplay/fondos/nube-1", 3, 1.4f}, {"gameplay/fondos/nube-2", 2.4f, 1.2f},
      {"gameplay/fondos/nube-3", 4, 1.6f},
  };
  e.insert(e.end(), rest.begin(), rest.end());
  return e;
}

// Resource names of every SVG file under assets/pictures/gameplay.
std::set<std::string> FilesOnDisk() {
  std::set<std::string> names;
  // Throws if the folder is missing, so a wrong root fails the tests instead of yielding an empty
  // set.
  for (const auto& entry : fs::recursive_directory_iterator(kPictures + "/gameplay")) {
    if (entry.path().extension() != ".svg") continue;
    // generic_string uses forward slashes on every platform, as the listed names do.
    std::string rel = fs::relative(entry.path(), kPictures).generic_string();
    // Cuts the four characters of ".svg": "gameplay/fx/halo.svg" becomes "gameplay/fx/halo".
    names.insert(rel.substr(0, rel.size() - 4));
  }
  return names;
}

// Returns the SVG source as text. A file that cannot be opened gives an empty string, so callers
// should pass names that FilesOnDisk found.
std::string ReadText(const std::string& name) {
  std::ifstream in(kPictures + "/" + name + ".svg");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Hex(Color c) {
  // Room for '#', six digits and the terminating zero.
  char buf[8];
  // Channels are expected between 0 and 1 and are rounded, not cut: 0.5 becomes 127.5, then 128,
  // printed as 80. Alpha is left out. Upper case matters, because the palette test compares
  // strings.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return buf;
}

// Collects the colours that pictures may use. The two arrays are taken whole, but the single
// colours are named one by one, so a new one has to be added here before art can use it.
std::set<std::string> PaletteHexes() {
  std::set<std::string> p;
  for (Color c : Palette::GameColors) p.insert(Hex(c));
  for (Color c : Palette::Skies) p.insert(Hex(c));
  for (Color c : {Palette::Outline, Palette::Panel, Palette::PanelEdge, Palette::TextLight,
                  Palette::ButtonFace, Palette::ButtonPressed, Palette::ButtonDisabled,
                  Palette::Accent, Palette::Good, Palette::Warning, Palette::Danger})
    p.insert(Hex(c));
  return p;
}

// The library's root and contents are static. Each test therefore sets the root and clears the
// library before it runs, and clears it again afterwards.
class ArtTest : public ::testing::Test {
protected:
  void SetUp() override {
    PictureLibrary::SetRoot(kPictures);
    PictureLibrary::Clear();
  }
  void TearDown() override { PictureLibrary::Clear(); }
};

// Compares in both directions, so a renamed file is reported twice: once as missing under the old
// name and once as unlisted under the new one.
TEST_F(ArtTest, EveryListedPictureExistsAndNoUnlistedOne) {
  std::set<std::string> disk = FilesOnDisk(), listed;
  for (const auto& e : ExpectedPictures()) {
    listed.insert(e.name);
    EXPECT_TRUE(disk.count(e.name)) << "missing picture " << e.name;
  }
  for (const auto& name : disk) EXPECT_TRUE(listed.count(name)) << "picture not in the list: " << name;
}

TEST_F(ArtTest, EveryPictureHasItsWorldSizeAndRasterizesToSomethingVisible) {
  for (const auto& e : ExpectedPictures()) {
    SCOPED_TRACE(e.name);
    PicturePtr pic = PictureLibrary::Find(e.name);
    // Ends the whole test on a missing picture, because the following lines dereference it.
    ASSERT_TRUE(pic);
    EXPECT_NEAR(pic->worldSize().x, e.width, 0.01f);
    EXPECT_NEAR(pic->worldSize().y, e.height, 0.01f);
    // Rasterizes at the picture's own pixel height.
    TexturePtr raster = pic->Raster(pic->pixelSize().y);
    ASSERT_TRUE(raster);
    ASSERT_GT(raster->width(), 0);
    int visible = 0, total = 0;
    // Samples every second pixel in both directions, about a quarter of them. The total counts the
    // same samples, so the share is not skewed.
    for (int y = 0; y < raster->height(); y += 2)
      for (int x = 0; x < raster->width(); x += 2, ++total)
        if (raster->PixelAt(x, y).a > 0.05f) ++visible;
    // Translucent effects and the edge-only bonus overlay cover little; solid art covers more.
    float share = static_cast<float>(visible) / static_cast<float>(total);
    EXPECT_GT(share, 0.05f) << "almost nothing drawn";
  }
}

// Solid art (heroes, hazards, pieces, buttons, screens) is mostly opaque where it draws.
TEST_F(ArtTest, SolidPicturesAreOpaqueWhereTheyDraw) {
  for (const auto& e : ExpectedPictures()) {
    const std::string& n = e.name;
    // Matches by part of the name, so new heroes, hazards, buttons or power-ups fall under this
    // test without a change here.
    bool solid = n.find("heroe-") != std::string::npos || n.find("peligros/") != std::string::npos ||
                 n.find("botones/") != std::string::npos || n.find("powerup-") != std::string::npos ||
                 n == "gameplay/estrella" || n == "gameplay/bruja-buena";
    if (!solid) continue;
    SCOPED_TRACE(n);
    // Asks for 100 pixels per world unit, so a picture 1.2 high is requested at 120.
    TexturePtr raster = PictureLibrary::Find(n)->Raster(e.height * 100);
    ASSERT_TRUE(raster);
    int drawn = 0, opaque = 0;
    for (int y = 0; y < raster->height(); ++y)
      for (int x = 0; x < raster->width(); ++x) {
        // Soft edge pixels, with alpha between the two limits, count as drawn but not as opaque.
        // Of 1000 drawn pixels more than 800 must be opaque, which leaves a fifth for edges.
        float a = raster->PixelAt(x, y).a;
        if (a > 0.05f) ++drawn;
        if (a > 0.95f) ++opaque;
      }
    EXPECT_GT(static_cast<float>(opaque), 0.8f * static_cast<float>(drawn));
    // Also requires a quarter of the raster to be covered, so a tiny but opaque drawing on a large
    // canvas fails.
    EXPECT_GT(static_cast<float>(drawn), 0.25f * static_cast<float>(raster->width() * raster->height()));
  }
}

// The SVG rasterizer draws no text, filters, masks, clip paths or style sheets, and the look
// allows only the palette's colours.
TEST_F(ArtTest, PicturesUseOnlyWhatTheRasterizerDrawsAndThePalette) {
  const std::set<std::string> palette = PaletteHexes();
  // Goes through the files on disk, not the list, so a picture nobody has listed yet is checked
  // too.
  for (const auto& name : FilesOnDisk()) {
    SCOPED_TRACE(name);
    std::string text = ReadText(name);
    for (const char* banned : {"<text", "<filter", "filter=", "<mask", "mask=", "<clipPath",
                               "clip-path", "<style", "class=", "<image"})
      EXPECT_EQ(text.find(banned), std::string::npos) << banned;
    for (std::size_t i = text.find('#'); i != std::string::npos; i = text.find('#', i + 1)) {
      // A colour is '#' and six hex digits. Close to the end of the text substr returns fewer
      // characters, and the length test below must come first to rule those out.
      std::string h = text.substr(i, 7);
      if (h.size() < 7 || !std::all_of(h.begin() + 1, h.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        continue;  // not a colour (a url(#id) reference)
      // Hex prints capitals, so "#ffcc00" has to become "#FFCC00" before the lookup. The cast to
      // unsigned char is needed because toupper is undefined for negative values.
      std::transform(h.begin(), h.end(), h.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
      EXPECT_TRUE(palette.count(h)) << "colour outside the palette: " << h;
    }
  }
}

// Scenery strips repeat sideways: the left and right columns of each strip are the same. Checked
// at the largest raster bucket whose width is a whole number of pixels, where no column is cut.
TEST_F(ArtTest, SceneryStripsTileWithoutASeam) {
  for (int w = 1; w <= 6; ++w)
    for (const char* layer : {"lejos", "medio", "suelo"}) {
      std::string name = std::string("gameplay/fondos/") + layer + "-" + std::to_string(w);
      SCOPED_TRACE(name);
      PicturePtr pic = PictureLibrary::Find(name);
      ASSERT_TRUE(pic);
      const int pw = static_cast<int>(pic->pixelSize().x), ph = static_cast<int>(pic->pixelSize().y);
      int h = 0;
      // Walks up the bucket heights, asking for the one that holds b + 1 to get the next, and
      // keeps the last that fits. For a strip of 20 by 3, height 48 gives a width of exactly 320,
      // while 64 would give 426.67 and is passed over. BucketFor must return more than b, or the
      // loop would not end.
      for (int b = 8; b <= ph * 2; b = Picture::BucketFor(static_cast<float>(b + 1)))
        if (b * pw % ph == 0 && b * pw / ph <= Picture::MaxRasterSide) h = b;
      // Stays 0 if no bucket gives a whole width within the size limit; there would be nothing
      // sound to compare.
      ASSERT_GT(h, 0);
      TexturePtr r = pic->Raster(static_cast<float>(h));
      ASSERT_TRUE(r);
      // Another height would bring back a partly covered last column, and the comparison would
      // report a seam that is not in the art.
      ASSERT_EQ(r->height(), h);
      int last = r->width() - 1, bad = 0;
      for (int y = 0; y < r->height(); ++y) {
        Color a = r->PixelAt(0, y), b = r->PixelAt(last, y);
        // Alpha is compared along with the colours, so an outline that ends at different heights
        // on the two sides is caught. The tolerance of 0.2 per channel absorbs small differences
        // in edge smoothing.
        if (std::fabs(a.a - b.a) > 0.2f || std::fabs(a.r - b.r) > 0.2f ||
            std::fabs(a.g - b.g) > 0.2f || std::fabs(a.b - b.b) > 0.2f)
          ++bad;
      }
      // Allows 2% of the rows to differ, for example 8 of 400. Integer division makes that 0 for
      // rasters under 50 rows.
      EXPECT_LE(bad, r->height() / 50) << bad << " rows differ between the left and right edges";
    }
}

}  // namespace
