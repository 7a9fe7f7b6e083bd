// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_image.h>

#include <filesystem>

#include "platform/render/FadeQuad.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Picture.h"
#include "platform/render/RasterWorkers.h"
#include "platform/render/Texture.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Checks drawing by building small scenes, rendering them and comparing single pixels with the
// colour expected at a world position. A test places sprites, changes their settings, runs Frame()
// and only then reads the picture with At() or PixelAt(), because a change shows in the pixels
// only once a new frame is drawn. Other checks read counters instead: sprites drawn or culled,
// rasters made, log lines written. The visibility test builds its own engine on a backend that
// counts draw calls, and the strip test asks a picture for its raster directly.
class RenderSpriteTest : public RenderFixture {
protected:
  // Depth is left at 0 for every sprite, so overlaps in these tests are decided by layer, order
  // and creation alone. The component is returned by reference so that a test can change it
  // between frames.
  SpriteRenderer& Sprite(const char* name, const char* picture, Vector2 at, const char* layer = "Game",
                         int order = 0) {
    Object& o = scene->CreateObject(name);
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.SetPicture(picture);
    sr.SetSortingLayerName(layer);
    sr.SetSortingOrder(order);
    return sr;
  }
};

TEST_F(RenderSpriteTest, ScreenshotShowsBackgroundTintAndLayerOrder) {
  auto& tinted = Sprite("tinted", "test/white-square", {-4, 2});
  tinted.SetColor(Color(0, 1, 0));
  // The HUD sprite is made first yet must cover the Game sprite at the same place.
  Sprite("hud", "test/blue-square", {3, -1}, "HUD");
  // Order 100 in the Game layer must still lose to order 0 in HUD: the layer is compared first,
  // and the order counts only within one layer.
  Sprite("game", "test/red-circle", {3, -1}, "Game", 100);
  Frame();

  // No sprite reaches this corner, so it shows what the frame was cleared to.
  EXPECT_TRUE(Near(offscreen->PixelAt(2, 2), background)) << Describe(offscreen->PixelAt(2, 2));
  EXPECT_TRUE(Near(At({-4, 2}), Color(0, 1, 0))) << Describe(At({-4, 2}));
  // The square is centred on x = -4 and spans -4.5 to -3.5, so -4.8 lies 0.3 units outside its
  // left edge.
  EXPECT_TRUE(Near(At({-4.8f, 2}), background)) << "the sprite is one unit wide";
  EXPECT_TRUE(Near(At({3, -1}), Color::Hex(0x1D4ED8))) << Describe(At({3, -1}));
  // The circle is completely hidden behind the HUD square but still counts as drawn; being covered
  // does not cull a sprite.
  EXPECT_EQ(render->drawnLastFrame(), 3);

  std::string path = std::string(KELVORA_BINARY_DIR) + "/render-screenshot-test.png";
  ASSERT_TRUE(offscreen->SavePng(path));
  // The file is read back through SDL_image, so the check covers the PNG as written and not just
  // the pixels in memory.
  SDL_Surface* read = IMG_Load(path.c_str());
  ASSERT_NE(read, nullptr);
  auto tex = Texture::FromSurface(read);
  Vector2 s = camera->WorldToScreen({-4, 2, 0});
  // Screen positions count y from the bottom while picture rows count from the top, so the row is
  // H minus y. Without this the sample would land on the mirrored row and miss the square.
  Color c = tex->PixelAt(static_cast<int>(s.x), static_cast<int>(H - s.y));
  EXPECT_TRUE(Near(c, Color(0, 1, 0))) << Describe(c);
  std::filesystem::remove(path);
}

TEST_F(RenderSpriteTest, OrderInLayerThenCreationOrderDecideOverlaps) {
  // The square is made first, so creation order alone would put the red circle on top. Blue at the
  // centre can only come from order 5 beating order 1.
  Sprite("a", "test/blue-square", {0, 0}, "Game", 5);
  Sprite("b", "test/red-circle", {0, 0}, "Game", 1);
  Sprite("c", "test/white-square", {-3, 0}, "FX").SetColor(Color(1, 0, 0));
  Sprite("d", "test/white-square", {-3, 0}, "FX").SetColor(Color(0, 0, 1));
  Frame();
  EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0x1D4ED8))) << "higher order wins: " << Describe(At({0, 0}));
  EXPECT_TRUE(Near(At({-3, 0}), Color(0, 0, 1))) << "same order: the later one is on top";
}

TEST_F(RenderSpriteTest, FlipMirrorsThePicture) {
  auto& sr = Sprite("split", "test/split", {0, 0});  // 2 x 1 units: red left, blue right
  EXPECT_EQ(sr.size(), Vector2(2, 1));
  Frame();
  // Each half is one unit wide, so x = -0.5 and x = 0.5 are the middles of the halves, well away
  // from the colour border at 0.
  EXPECT_TRUE(Near(At({-0.5f, 0}), Color::Hex(0xE63946)));
  EXPECT_TRUE(Near(At({0.5f, 0}), Color::Hex(0x1D4ED8)));
  // Mirroring turns the picture about its centre: the sprite covers the same area and only the two
  // colours change places.
  sr.SetFlipX(true);
  Frame();
  EXPECT_TRUE(Near(At({-0.5f, 0}), Color::Hex(0x1D4ED8)));
  EXPECT_TRUE(Near(At({0.5f, 0}), Color::Hex(0xE63946)));
}

// A picture with clear parts, drawn plain, then tinted, faded and mirrored, and plain again: every
// frame shows what its settings say, whichever way it was drawn the frame before.
TEST_F(RenderSpriteTest, ClearPartsStayClearAsAPictureIsTintedFadedAndMirrored) {
  auto& sr = Sprite("dot", "test/dot-left", {0, 0});  // 2 x 1 units: a red dot left, clear right
  const Color red = Color::Hex(0xE63946);
  // One row of settings with the colours expected half a unit left and right of the centre once
  // they have been drawn.
  struct Step {
    Color color;
    bool flip;
    Color left, right;
  };
  // Alpha 0.5 leaves half of what lies behind, so the expected colour is halfway between the
  // background and the red, not a darker red.
  const Color halfRed(Color::Lerp(background, red, 0.5f));
  // A tint multiplies channel by channel: green (0, 1, 0) on red keeps only the red's own green
  // part, 0x39 of 255 or about 0.22. Plain rows stand between the changed ones so that a tint,
  // fade or mirroring kept from the row before would show up.
  const Step steps[] = {
      {Color::White(), false, red, background},
      {Color(0, 1, 0), false, Color(0, red.g, 0), background},
      {Color(1, 1, 1, 0.5f), false, halfRed, background},
      {Color::White(), false, red, background},
      {Color::White(), true, background, red},
      {Color(1, 1, 1, 0.5f), true, background, halfRed},
      {Color::White(), true, background, red},
      {Color::White(), false, red, background},
  };
  for (const Step& s : steps) {
    sr.SetColor(s.color);
    sr.SetFlipX(s.flip);
    for (int i = 0; i < 10; ++i) Frame();  // long enough for a copy at the drawn size
    EXPECT_TRUE(Near(At({-0.5f, 0}), s.left)) << Describe(At({-0.5f, 0})) << " flip " << s.flip;
    EXPECT_TRUE(Near(At({0.5f, 0}), s.right)) << Describe(At({0.5f, 0})) << " flip " << s.flip;
    // The sprite is one unit tall, so y = 0.45 is just inside its top edge at 0.5. A clear part
    // painted by mistake would show here.
    EXPECT_TRUE(Near(At({0, 0.45f}), background)) << "between the dot and the edge: " << Describe(At({0, 0.45f}));
  }
}

TEST_F(RenderSpriteTest, ScaleRotationAndParentsPlaceThePicture) {
  Object& parent = scene->CreateObject("parent");
  parent.transform().SetLocalPosition({2, 0, 0});
  // The parent's scale stretches both the child's offset and its picture: the centre moves to 2 +
  // 3 * 1 = 5 and the width becomes 3, from 3.5 to 6.5. The height stays 1, so y = 0.8 is above
  // the top edge at 0.5.
  parent.transform().SetLocalScale({3, 1, 1});
  Object& child = scene->CreateObject("child", &parent);
  child.transform().SetLocalPosition({1, 0, 0});  // world x = 2 + 3
  auto& sr = child.AddComponent<SpriteRenderer>();
  sr.SetPicture("test/white-square");
  sr.SetColor(Color(1, 1, 0));
  Frame();
  EXPECT_TRUE(Near(At({5, 0}), Color(1, 1, 0)));
  EXPECT_TRUE(Near(At({6.2f, 0}), Color(1, 1, 0))) << "three units wide";
  EXPECT_TRUE(Near(At({5, 0.8f}), background)) << "one unit tall";
  Object& turned = scene->CreateObject("turned");
  turned.transform().SetLocalPosition({-5, 0, 0});
  turned.transform().SetLocalScale({3, 1, 1});
  // The scale is applied before the turn, so the 3 by 1 bar stands upright: x from -5.5 to -4.5, y
  // from -1.5 to 1.5. The point (-6.2, 0) would be covered if the turn were ignored.
  turned.transform().SetLocalRotation(90);
  turned.AddComponent<SpriteRenderer>().SetPicture("test/white-square");
  Frame();
  EXPECT_TRUE(Near(At({-5, 1.2f}), Color::White())) << "turned: three units tall";
  EXPECT_TRUE(Near(At({-6.2f, 0}), background)) << "and one unit wide";
}

TEST_F(RenderSpriteTest, MaterialFillCropAndBrightness) {
  auto& fill = Sprite("fill", "test/white-square", {-3, 0});
  // Half a fill keeps the left part: of the span -3.5 to -2.5 only the piece up to -3 is drawn, so
  // -3.3 is white and -2.7 is background.
  fill.material().SetFloat("_Fill", 0.5f);
  auto& crop = Sprite("crop", "test/split", {3, 0});
  // Texture scale (0.5, 1): the left half of the picture stretched over the whole sprite.
  crop.material().SetMainTextureScale({0.5f, 1});
  auto& dim = Sprite("dim", "test/white-square", {0, 3});
  dim.SetColor(Color(0.4f, 0.4f, 0.4f));
  // This value is added to the tinted colour: 0.4 + 0.5 = 0.9 in each channel. Scaling by 1.5
  // would give 0.6 instead.
  dim.material().SetFloat("_Brillo", 0.5f);
  Frame();
  EXPECT_TRUE(Near(At({-3.3f, 0}), Color::White()));
  EXPECT_TRUE(Near(At({-2.7f, 0}), background)) << "right half not filled";
  // The sprite spans 2 to 4, so 3.7 falls in the half that is blue without the crop. Red here
  // proves that the left half was stretched across.
  EXPECT_TRUE(Near(At({3.7f, 0}), Color::Hex(0xE63946))) << Describe(At({3.7f, 0}));
  EXPECT_TRUE(Near(At({0, 3}), Color(0.9f, 0.9f, 0.9f))) << Describe(At({0, 3}));
}

TEST_F(RenderSpriteTest, SharedMaterialIsCopiedOnFirstOwnUse) {
  auto shared = std::make_shared<Material>("Green");
  shared->SetColor(Color(0, 1, 0));
  auto& a = Sprite("a", "test/white-square", {-2, 0});
  auto& b = Sprite("b", "test/white-square", {2, 0});
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  // Asking for material() gives this sprite a copy of its own, so the red reaches neither the
  // other sprite nor the shared object. Code that means to recolour every user must change the
  // shared material itself.
  b.material().SetColor(Color(1, 0, 0));
  Frame();
  EXPECT_TRUE(Near(At({-2, 0}), Color(0, 1, 0)));
  EXPECT_TRUE(Near(At({2, 0}), Color(1, 0, 0)));
  EXPECT_EQ(shared->color(), Color(0, 1, 0));
}

TEST_F(RenderSpriteTest, MissingPictureLogsOnceAndDrawsNothing) {
  // Capturing starts before the sprites are made, so a message is caught whether it is written
  // when the picture is set or when the frame is drawn.
  LogCapture log;
  // Two sprites ask for the same absent name, yet one log line is expected: the failure is
  // reported per name, not per sprite.
  Sprite("a", "nope/absent", {0, 0});
  Sprite("b", "nope/absent", {1, 0});
  // A name that climbs out of the picture folder gets its own error, different from that of a
  // picture which is merely absent.
  Sprite("c", "../../etc/passwd", {2, 0});
  Frame();
  EXPECT_EQ(log.Count("no picture \"nope/absent\""), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused picture name"));
  EXPECT_TRUE(Near(At({0, 0}), background));
  // Sprites without a picture are left out of the count altogether.
  EXPECT_EQ(render->drawnLastFrame(), 0);
}

TEST_F(RenderSpriteTest, UnknownLayerWarnsAndDrawsInDefault) {
  LogCapture log;
  auto& sr = Sprite("a", "test/red-circle", {0, 0}, "Nowhere");
  // No frame has been drawn yet, so the warning must come from setting the layer name. The sprite
  // then reports "Default" and not the name it was given.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown drawing layer \"Nowhere\""));
  EXPECT_EQ(sr.sortingLayerName(), "Default");
  EXPECT_EQ(SortingLayers::IndexOf("HUD"), 5);
}

TEST_F(RenderSpriteTest, PicturesAreRasterizedOncePerSizeBucket) {
  auto& sr = Sprite("a", "test/red-circle", {0, 0});
  Frame();
  Frame();
  // The second frame has the same drawn size and must reuse the raster of the first.
  EXPECT_EQ(sr.picture()->rasterCount(), 1);
  sr.transform().SetLocalScale({1.05f, 1.05f, 1});  // 18.9 px: same bucket as 18
  Frame();
  EXPECT_EQ(sr.picture()->rasterCount(), 1);
  // Grown past its bucket: the old raster stands in (the picture never blinks out) until the
  // workers have made the larger one.
  sr.transform().SetLocalScale({4, 4, 1});
  // Four units at 18 pixels each need 72 pixels, far more than the 24 pixel bucket made so far.
  Frame();
  // The tolerance is wider here because the small raster is stretched and its colours may be
  // slightly off.
  EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0xE63946), 0.15f)) << Describe(At({0, 0}));
  // Waiting alone does not change the screen; the Frame() after it draws with the raster the
  // workers have finished.
  RasterWorkers::WaitAll();
  Frame();
  EXPECT_EQ(sr.picture()->rasterCount(), 2);
  // A size is rounded up to its bucket, so 18 pixels are served from 24 and small growth needs no
  // new raster. Huge requests stop at the largest side allowed.
  EXPECT_EQ(Picture::BucketFor(18), 24);
  EXPECT_EQ(Picture::BucketFor(100000), Picture::MaxRasterSide);
}

TEST_F(RenderSpriteTest, FadeQuadCoversEverything) {
  Sprite("hud", "test/white-square", {0, 0}, "UI");
  Object& fadeObject = scene->CreateObject("fade");
  auto& fade = fadeObject.AddComponent<FadeQuad>();
  // The quad has not been given a colour yet and must leave the white square untouched.
  Frame();
  EXPECT_TRUE(Near(At({0, 0}), Color::White())) << "alpha 0 draws nothing";
  fade.SetColor(Color(0, 0, 0, 1));
  Frame();
  EXPECT_TRUE(Near(At({0, 0}), Color::Black()));
  // The corner holds no sprite, so black here shows that the fade covers the screen and not only
  // what was drawn.
  EXPECT_TRUE(Near(offscreen->PixelAt(0, 0), Color::Black()));
  // Changing the alpha keeps the black set before: half black over the white square gives 0.5
  // grey.
  fade.SetAlpha(0.5f);
  Frame();
  EXPECT_TRUE(Near(At({0, 0}), Color(0.5f, 0.5f, 0.5f)));
}

// Counts each visibility call, so that a test can tell one notice from several as well as from
// none.
class VisibilityProbe : public Component {
public:
  int visible = 0, invisible = 0;

protected:
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

TEST(RenderVisibilityTest, ObjectsHearWhenTheyLeaveAndEnterEveryCamerasView) {
  // This test has no fixture, so it sets the shared input state and the picture folder itself
  // before the engine starts.
  Input::Reset();
  PictureLibrary::SetRoot(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures");
  Engine engine;
  auto& render = UiSystem::InstallDisplay(engine, std::make_unique<NullBackend>(1920, 1080));
  // Filled in by the scene builder below, so it can be used only after LoadSceneNow() has run that
  // builder.
  Object* thing = nullptr;
  engine.RegisterScene("S", [&](Scene& s) {
    s.CreateObject("cam").AddComponent<Camera>();
    thing = &s.CreateObject("thing");
    thing->AddComponent<SpriteRenderer>().SetPicture("test/red-circle");
    thing->AddComponent<SpriteRenderer>().SetPicture("test/blue-square");
    thing->AddComponent<VisibilityProbe>();
  });
  engine.LoadSceneNow("S");
  auto* probe = thing->GetComponent<VisibilityProbe>();
  engine.Step(0.02f);
  EXPECT_EQ(probe->visible, 1) << "two pictures, one object: told once";
  EXPECT_EQ(render.drawnLastFrame(), 2);
  // The cast holds because the backend installed above is a NullBackend.
  EXPECT_EQ(static_cast<NullBackend&>(render.backend()).drawCalls(), 2);

  // A picture one unit wide centred on 9.2 starts at 8.7, just inside the edge. Its centre is
  // already outside, so culling must go by the bounds.
  thing->transform().SetPosition({9.2f, 0, 0});  // still over the right edge (8.89)
  engine.Step(0.02f);
  EXPECT_EQ(probe->invisible, 0);
  thing->transform().SetPosition({10, 0, 0});
  engine.Step(0.02f);
  // A second step outside the view must not send the notice again: only the change from seen to
  // unseen counts.
  engine.Step(0.02f);
  EXPECT_EQ(probe->invisible, 1);
  // Both pictures of the object are culled, and so no draw call reaches the backend.
  EXPECT_EQ(render.culledLastFrame(), 2);
  EXPECT_EQ(static_cast<NullBackend&>(render.backend()).drawCalls(), 0);

  thing->transform().SetPosition({0, 0, 0});
  engine.Step(0.02f);
  EXPECT_EQ(probe->visible, 2);
  // The object is in full view at this point, so the notice can come only from its being switched
  // off.
  thing->SetActive(false);
  engine.Step(0.02f);
  EXPECT_EQ(probe->invisible, 2) << "switching off hides it";
}

}  // namespace

// A strip wider than the largest raster is sized by its width, so the last column is fully
// covered and tiled strips show no seam.
TEST(PictureRaster, WideStripAtTheWidthLimitKeepsItsLastColumnOpaque) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='163' viewBox='0 0 3000 163'>"
      "<rect x='0' y='0' width='3000' height='163' fill='#2DB84C'/></svg>";
  auto picture = kelvora::platform::Picture::FromSvg("strip", svg);
  ASSERT_NE(picture, nullptr);
  // At this height the strip would be 3000 pixels wide, so the limit on the width has to decide
  // the scale.
  auto texture = picture->Raster(163.f);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), kelvora::platform::Picture::MaxRasterSide);
  // Reads the last column at half height. If the strip ended partway through that column, its
  // alpha would be lower.
  EXPECT_GT(texture->PixelAt(texture->width() - 1, texture->height() / 2).a, 0.95f);
}

// A picture reaching far past the edges of the screen (a long scenery strip) still shows the
// right part of itself where it is on screen.
TEST_F(RenderSpriteTest, PictureFarPastTheScreenEdgesIsDrawnTrue) {
  // The two colours meet at the sprite's centre, x = -1995, so the whole part on the screen
  // belongs to the blue right half.
  auto& strip = Sprite("strip", "test/split", {-1995, 0});
  strip.transform().SetLocalScale({2000, 2, 1});  // 4000 x 2 units: from x = -3995 to 5
  Frame();
  // All four points lie left of the strip's end at x = 5. Red or background at one of them would
  // mean the visible part was taken from the wrong place in the picture.
  for (float x : {-8.f, -4.f, 0.f, 4.f})
    EXPECT_TRUE(Near(At({x, 0}), Color::Hex(0x1D4ED8))) << x << " " << Describe(At({x, 0}));
  EXPECT_TRUE(Near(At({7, 0}), background)) << Describe(At({7, 0}));
}

namespace {

// Adds nothing of its own; it gives the test below a separate suite name while keeping Sprite()
// and the frame helpers.
class RenderRasterMemoryTest : public RenderSpriteTest {};

// A veil (one colour) stretched over the whole screen is drawn from a tiny raster, not from
// one the size of the screen; and rasters in use stay made from frame to frame.
TEST_F(RenderRasterMemoryTest, PlainColourDrawnHugeKeepsATinyRaster) {
  // Registering the picture under a name lets SetPicture() find it without a file in the picture
  // folder.
  PictureLibrary::Register("test/veil", Picture::FromSvg("test/veil",
                                                         "<svg xmlns='http://www.w3.org/2000/svg' width='400' "
                                                         "height='400'><rect width='400' height='400' fill='#2B2D42'/></svg>"));
  auto& veil = Sprite("veil", "test/veil", {0, 0});
  auto& circle = Sprite("circle", "test/red-circle", {4, 2}, "HUD");
  veil.transform().SetLocalScale({6, 4, 1});  // 24 x 16 units, past the screen
  // Each round draws and then waits, so a raster requested in one frame is ready for the next.
  for (int i = 0; i < 3; ++i) {
    Frame();
    RasterWorkers::WaitAll();
  }
  EXPECT_TRUE(Near(At({-3, -1}), Color::Hex(0x2B2D42))) << Describe(At({-3, -1}));
  // Even a request for 2000 pixels must be answered with at most 256 pixels in all, since one
  // colour looks the same at any scale.
  TexturePtr raster = veil.picture()->Raster(2000.f);
  ASSERT_NE(raster, nullptr);
  EXPECT_LE(raster->width() * raster->height(), 16 * 16);
  // The circle is drawn at 18 pixels, so this asks for the raster the frames are using. Its id
  // tells a kept raster from a newly made one that looks the same.
  const std::uint64_t held = circle.picture()->Raster(18.f)->id();
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_EQ(circle.picture()->Raster(18.f)->id(), held) << "a raster drawn every frame is kept, not made again";
}

}  // namespace
