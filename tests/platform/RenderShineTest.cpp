// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RasterWorkers.h"
#include "platform/render/ShineBand.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// A square picture 6 units across (108 pixels), so the band can be read pixel by pixel.
class RenderShineTest : public RenderFixture {
protected:
  // Frames until the picture's raster for its drawn size has arrived from the workers (a cold
  // cache makes it a frame or two late, and the late raster bakes a copy of its own).
  void Settled() {
    for (int i = 0; i < 3; ++i) {
      Frame();
      RasterWorkers::WaitAll();
    }
    Frame();
  }
  SpriteRenderer& Square(const char* picture = "test/white-square") {
    Object& o = scene->CreateObject("Cuadro");
    o.transform().SetLocalScale({6, 6, 1});
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.SetPicture(picture);
    sr.SetSortingLayerName("Game");
    return sr;
  }
  // An upright band (a steep slope) of width 0.4 centred on `p`.
  static void Band(Material& m, float p, Vector4 rect = {0, 0, 1, 1}) {
    m.SetFloat("_ShowShine", 1);
    m.SetFloat("_ShinePercentage", p);
    m.SetFloat("_ShineWidth", 0.4f);
    m.SetFloat("_Slope", 1000);
    m.SetVector("_Rect", rect);
  }
  // The pixel at a fraction of the square, from its bottom-left corner.
  Color AtFraction(float s, float t) const { return At({-3 + 6 * s, -3 + 6 * t}); }
  static Color Lit(Color c, float amount) {
    const float light[3] = {1.f, 0.96f, 0.82f};
    return {c.r + (light[0] - c.r) * amount, c.g + (light[1] - c.g) * amount, c.b + (light[2] - c.b) * amount};
  }
};

TEST_F(RenderShineTest, BandLightsItsStripeSoftAtTheEdgesAndLeavesTheRestAlone) {
  auto& sr = Square();
  sr.SetColor(Color::Hex(0x1D4ED8));
  Band(sr.material(), 0.5f);
  Frame();
  const Color blue = Color::Hex(0x1D4ED8);
  struct Case {
    float s;
    Color expected;
  };
  // Half a band is 0.2 across: 0.42 and 0.58 are 0.4 half-widths from the middle.
  for (Case c : {Case{0.1f, blue}, Case{0.42f, Lit(blue, ShineBand::LightAt(0.4f))}, Case{0.5f, Lit(blue, ShineBand::CoreLight)},
                 Case{0.58f, Lit(blue, ShineBand::LightAt(0.4f))}, Case{0.9f, blue}})
    for (float t : {0.1f, 0.5f, 0.9f})
      EXPECT_TRUE(Near(AtFraction(c.s, t), c.expected, 0.05f)) << "at " << c.s << ", " << t << ": " << Describe(AtFraction(c.s, t));
}

TEST_F(RenderShineTest, BandIsBakedOncePerPositionAndFadesToNothingAtItsEdges) {
  EXPECT_FLOAT_EQ(ShineBand::LightAt(0), ShineBand::CoreLight);
  EXPECT_GT(ShineBand::LightAt(0.4f), ShineBand::LightAt(0.8f));
  EXPECT_FLOAT_EQ(ShineBand::LightAt(1), 0);
  EXPECT_FLOAT_EQ(ShineBand::LightAt(3), 0);
  auto& sr = Square();
  Band(sr.material(), 0.5f);
  Settled();
  const int copies = ShineBand::cachedCopies();
  Frame();
  Frame();
  EXPECT_EQ(ShineBand::cachedCopies(), copies) << "the same position draws the same copy";
  sr.material().SetFloat("_ShinePercentage", 0.51f);  // the same step of the grid
  Frame();
  EXPECT_EQ(ShineBand::cachedCopies(), copies);
}

TEST_F(RenderShineTest, HiddenOrOutsideBandDrawsThePicturePlain) {
  for (float p : {0.5f, -0.5f, 1.5f}) {
    auto& sr = Square();
    Band(sr.material(), p);
    if (p == 0.5f) sr.material().SetFloat("_ShowShine", 0);
    sr.SetColor(Color::Hex(0xE63946));
    Frame();
    for (float s : {0.1f, 0.5f, 0.9f}) EXPECT_TRUE(Near(AtFraction(s, 0.5f), Color::Hex(0xE63946), 0.03f)) << p << " at " << s;
    Object::Destroy(&sr.gameObject());
    Frame();
  }
}

TEST_F(RenderShineTest, BandFollowsThePictureShapeNotItsBox) {
  auto& sr = Square("test/red-circle");
  Band(sr.material(), 0.5f);
  sr.material().SetFloat("_ShineWidth", 1.2f);  // the whole picture is inside the band
  Frame();
  EXPECT_TRUE(Near(AtFraction(0.03f, 0.03f), background)) << "the circle's transparent corner lit";
  EXPECT_FALSE(Near(AtFraction(0.5f, 0.5f), Color::Hex(0xE63946), 0.1f));
}

TEST_F(RenderShineTest, BandRunsAcrossThePicturesRectangleInItsTexture) {
  // The band's place is measured in the rectangle given by "_Rect": the left half of the
  // texture puts position 0.5 at a quarter of the picture.
  auto& sr = Square();
  sr.SetColor(Color::Hex(0x1D4ED8));
  Band(sr.material(), 0.5f, {0, 0, 0.5f, 1});
  sr.material().SetFloat("_ShineWidth", 0.2f);
  Settled();
  EXPECT_TRUE(Near(AtFraction(0.25f, 0.5f), Lit(Color::Hex(0x1D4ED8), ShineBand::CoreLight), 0.05f));
  EXPECT_TRUE(Near(AtFraction(0.5f, 0.5f), Color::Hex(0x1D4ED8), 0.03f));
  // A picture showing the left half of its texture (texture scale 0.5) shows the same band
  // across its whole width: 0.25 of the texture is now the middle of the picture.
  sr.material().SetMainTextureScale({0.5f, 1});
  sr.material().SetVector("_Rect", {0, 0, 1, 1});
  sr.material().SetFloat("_ShinePercentage", 0.25f);
  sr.material().SetFloat("_ShineWidth", 0.1f);
  Settled();
  EXPECT_TRUE(Near(AtFraction(0.5f, 0.5f), Lit(Color::Hex(0x1D4ED8), ShineBand::CoreLight), 0.05f)) << Describe(AtFraction(0.5f, 0.5f));
  EXPECT_TRUE(Near(AtFraction(0.1f, 0.5f), Color::Hex(0x1D4ED8), 0.03f));
}

TEST_F(RenderShineTest, SlantedBandMovesAcrossWithHeight) {
  auto& sr = Square();
  sr.SetColor(Color::Hex(0x1D4ED8));
  Band(sr.material(), 0.5f);
  sr.material().SetFloat("_Slope", 1);  // centre at s = 0.5 + (t - 0.5)
  sr.material().SetFloat("_ShineWidth", 0.2f);
  Frame();
  const Color core = Lit(Color::Hex(0x1D4ED8), ShineBand::CoreLight);
  EXPECT_TRUE(Near(AtFraction(0.3f, 0.3f), core, 0.05f));
  EXPECT_TRUE(Near(AtFraction(0.7f, 0.7f), core, 0.05f));
  EXPECT_TRUE(Near(AtFraction(0.7f, 0.3f), Color::Hex(0x1D4ED8), 0.03f));
}

}  // namespace
