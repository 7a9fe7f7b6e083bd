// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures drawn large (a phone screen 2400 x 1080 wide, pictures past 1,024 px) come out as the
// same SVG rasterized alone at the drawn size, whether they reach the screen as an upright
// copy or as triangles (rotated), and pictures laid edge to edge leave no seam between them.
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/render/Picture.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Opaque diagonal bands and circles: a tear or a shifted part of the picture shows at once.
std::string BandsSvg() {
  std::string s =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='450' viewBox='0 0 1000 450'>"
      "<rect width='1000' height='450' fill='#F4E3C1'/>";
  const char* colours[] = {"#E63946", "#1D4ED8", "#2DB84C", "#FFB703"};
  for (int i = 0; i < 16; ++i)
    s += "<polygon points='" + std::to_string(i * 80 - 200) + ",450 " + std::to_string(i * 80 - 160) +
         ",450 " + std::to_string(i * 80 + 40) + ",0 " + std::to_string(i * 80) + ",0' fill='" +
         colours[i % 4] + "'/>";
  for (int i = 0; i < 5; ++i)
    s += "<circle cx='" + std::to_string(100 + i * 200) + "' cy='225' r='70' fill='#6A1B9A'/>";
  return s + "</svg>";
}

class RenderLargePictureTest : public ::testing::Test {
protected:
  static constexpr int W = 2400, H = 1080;  // 108 px per world unit
  static constexpr float PxPerUnit = H / 10.f;

  void SetUp() override {
    Log::SetPrinting(false);
    PictureLibrary::Clear();
    svg = BandsSvg();
    PictureLibrary::Register("test/bands", Picture::FromSvg("test/bands", svg));
    auto backend = SdlOffscreenBackend::Create(W, H);
    ASSERT_TRUE(backend);
    offscreen = backend.get();
    UiSystem::InstallDisplay(engine, std::move(backend));
    engine.RegisterScene("Test", [this](Scene& s) { scene = &s; });
    engine.LoadSceneNow("Test");
    Object& cam = scene->CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetBackgroundColor(Color::Black());
  }
  void TearDown() override {
    if (reference) SDL_FreeSurface(reference);
    PictureLibrary::Clear();
  }

  SpriteRenderer& Sprite(const std::string& picture, Vector2 at, Vector2 scale, float degrees) {
    Object& o = scene->CreateObject("sprite");
    o.transform().SetLocalPosition({at.x, at.y, 0});
    o.transform().SetLocalScale({scale.x, scale.y, 1});
    o.transform().SetLocalRotation(degrees);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.SetPicture(picture);
    return sr;
  }

  // The SVG rasterized alone at `w` x `h` pixels.
  void RasterizeReference(int w, int h) {
    reference = SvgRasterizer::Rasterize(svg, w, h);
    ASSERT_NE(reference, nullptr);
  }
  Color ReferenceAt(int x, int y) const {
    x = std::clamp(x, 0, reference->w - 1);
    y = std::clamp(y, 0, reference->h - 1);
    const auto* p = static_cast<const std::uint8_t*>(reference->pixels) + y * reference->pitch + x * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }

  void ExpectPanelAlike(float scale, int frame);

  std::string svg;
  Engine engine;
  Scene* scene = nullptr;
  SdlOffscreenBackend* offscreen = nullptr;
  SDL_Surface* reference = nullptr;
};

// Share of the screen rectangle [x0, x0 + w) x [y0, y0 + h) whose pixels differ from the
// reference pixel `map` gives for them and from its eight neighbours (edges may land a
// pixel apart; a tear or a shifted part differs over whole areas).
template <class Map>
float Mismatch(const SdlOffscreenBackend& shot, int x0, int y0, int w, int h, Map map) {
  int bad = 0;
  for (int y = y0 + 2; y < y0 + h - 2; ++y)
    for (int x = x0 + 2; x < x0 + w - 2; ++x) {
      const Color c = shot.PixelAt(x, y);
      bool matched = false;
      for (int k = 0; k < 9 && !matched; ++k) matched = Near(c, map(x + k % 3 - 1, y + k / 3 - 1), 0.2f);
      bad += !matched;
    }
  return static_cast<float>(bad) / static_cast<float>((w - 4) * (h - 4));
}

TEST_F(RenderLargePictureTest, LargePicturesLookLikeTheSvgRasterizedAlone) {
  struct Case {
    const char* what;
    float scale;
    float degrees;
  };
  // 10 x 4.5 units: 1080 x 486 px at scale 1, 2376 x 1069 px at 2.2 (wider than any raster).
  const Case cases[] = {{"upright, 1080 px wide", 1.f, 0.f},
                        {"upright, wider than the screen's largest raster", 2.2f, 0.f},
                        {"turned a quarter, 1069 px tall", 2.2f, 90.f},
                        {"upside down", 1.f, 180.f}};
  Transform& t = Sprite("test/bands", {0, 0}, {1, 1}, 0).transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.SetLocalScale({c.scale, c.scale, 1});
    t.SetLocalRotation(c.degrees);
    engine.Step(1.f / 60.f);
    const int pw = static_cast<int>(std::lround(10.f * c.scale * PxPerUnit));
    const int ph = static_cast<int>(std::lround(4.5f * c.scale * PxPerUnit));
    if (reference) SDL_FreeSurface(reference);
    reference = nullptr;
    RasterizeReference(pw, ph);
    ASSERT_NE(reference, nullptr);
    const bool quarter = c.degrees == 90.f, half = c.degrees == 180.f;
    const int sw = quarter ? ph : pw, sh = quarter ? pw : ph;
    const int x0 = std::max(0, (W - sw) / 2), y0 = std::max(0, (H - sh) / 2);
    float bad = Mismatch(*offscreen, x0, y0, std::min(sw, W), std::min(sh, H), [&](int x, int y) {
      // Screen offsets from the centre, then the picture pixel they show.
      const int dx = x - W / 2, dy = y - H / 2;
      if (quarter) return ReferenceAt(pw / 2 - dy, ph / 2 + dx);
      if (half) return ReferenceAt(pw / 2 - dx - 1, ph / 2 - dy - 1);
      return ReferenceAt(pw / 2 + dx, ph / 2 + dy);
    });
    EXPECT_LT(bad, 0.02f) << "share of pixels unlike the picture";
  }
}

TEST_F(RenderLargePictureTest, PicturesLaidEdgeToEdgeShowNoSeam) {
  PictureLibrary::Register(
      "test/strip",
      Picture::FromSvg("test/strip", "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='200'>"
                                     "<rect width='1000' height='200' fill='#2DB84C'/></svg>"));
  // Two 10-unit strips meeting at x = 0.3 (a fractional pixel), scrolled a little each frame.
  Object& pair = scene->CreateObject("pair");
  for (float x : {-4.7f, 5.3f}) {
    Object& o = scene->CreateObject("strip", &pair);
    o.transform().SetLocalPosition({x, 0, 0});
    o.AddComponent<SpriteRenderer>().SetPicture("test/strip");
  }
  for (int frame = 0; frame < 6; ++frame) {
    pair.transform().SetLocalPosition({frame * 0.0137f, 0, 0});
    engine.Step(1.f / 60.f);
    const float join = W / 2.f + (0.3f + frame * 0.0137f) * PxPerUnit;
    for (int x = static_cast<int>(join) - 2; x <= static_cast<int>(join) + 2; ++x)
      EXPECT_TRUE(Near(offscreen->PixelAt(x, H / 2), Color::Hex(0x2DB84C), 0.03f))
          << "frame " << frame << ", column " << x << ": " << Describe(offscreen->PixelAt(x, H / 2));
  }
}

// The screens' panels (8 x 6 units: 864 x 648 px on any screen 1080 px tall, drawn from a
// 1024 x 768 raster) while they pop in (a new size each frame: copied scaled as drawn) and at
// rest (a pre-scaled copy), every quarter of each alike the SVG rasterized alone at that size.
TEST_F(RenderLargePictureTest, ScreenPanelsLookLikeTheirSvgWhilePoppingAndAtRest) {
  for (const char* name : {"pausa", "fin", "perdido"}) {
    SCOPED_TRACE(name);
    std::string text;
    {
      const std::string path = std::string(KELVORA_SOURCE_DIR) + "/assets/pictures/gameplay/pantallas/" + name + ".svg";
      SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
      ASSERT_NE(f, nullptr) << path;
      text.resize(static_cast<size_t>(SDL_RWsize(f)));
      ASSERT_EQ(SDL_RWread(f, text.data(), 1, text.size()), text.size());
      SDL_RWclose(f);
    }
    svg = text;
    const std::string picture = std::string("test/panel-") + name;
    PictureLibrary::Register(picture, Picture::FromSvg(picture, svg));
    Object& o = scene->CreateObject("panel");
    o.AddComponent<SpriteRenderer>().SetPicture(picture);
    for (float scale : {0.9f, 1.1f, 1.f}) {
      o.transform().SetLocalScale({scale, scale, 1});
      for (int frame = 1; frame <= 10; ++frame) {
        engine.Step(1.f / 60.f);
        if (frame == 1 || frame == 10) ExpectPanelAlike(scale, frame);
      }
    }
    Object::Destroy(&o);
    engine.Step(1.f / 60.f);
  }
}

void RenderLargePictureTest::ExpectPanelAlike(float scale, int frame) {
  const int pw = static_cast<int>(std::lround(8.f * scale * PxPerUnit));
  const int ph = static_cast<int>(std::lround(6.f * scale * PxPerUnit));
  if (reference) SDL_FreeSurface(reference);
  reference = nullptr;
  RasterizeReference(pw, ph);
  ASSERT_NE(reference, nullptr);
  const int x0 = (W - pw) / 2, y0 = (H - ph) / 2;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const float bad = Mismatch(*offscreen, x0 + quarter * pw / 4, y0, pw / 4, ph,
                               [&](int x, int y) { return ReferenceAt(x - x0, y - y0); });
    EXPECT_LT(bad, 0.01f) << "scale " << scale << ", frame " << frame << ", quarter " << quarter << " from the left";
  }
}

}  // namespace
