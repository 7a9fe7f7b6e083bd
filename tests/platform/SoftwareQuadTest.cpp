// SPDX-License-Identifier: GPL-3.0-or-later
// Turned pictures drawn straight into the software surface look as SDL's own triangle filler
// draws them: the same pixels covered, the same colours, blended the same way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/SoftwareQuad.h"
#include "platform/render/Texture.h"

using namespace kelvora::platform;

namespace {

constexpr int kW = 200, kH = 150;

// Left half red, right half a soft blue fading out to the right, with a clear column between.
SDL_Surface* Picture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      if (x < 30) p[0] = 230, p[1] = 57, p[2] = 70, p[3] = 255;
      else if (x < 34) p[0] = p[1] = p[2] = p[3] = 0;
      else p[0] = 29, p[1] = 78, p[2] = 216, p[3] = static_cast<Uint8>(255 - (x - 34) * 6);
    }
  return s;
}

struct Quad {
  float angle, scale, cx, cy;
  bool mirror;
  Color color;
  BlendMode blend;
  Color bottom = color;  // the colour of the picture's lower corners
};

void Corners(const Quad& q, DisplayVertex (&v)[4]) {
  const float c = std::cos(q.angle), s = std::sin(q.angle), hx = 32 * q.scale, hy = 16 * q.scale;
  const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].x = q.cx + xs[i] * c - ys[i] * s;
    v[i].y = q.cy + xs[i] * s + ys[i] * c;
    v[i].u = q.mirror ? 1 - us[i] : us[i];
    v[i].v = vs[i];
    v[i].color = i < 2 ? q.color : q.bottom;
  }
}

SDL_Surface* Screen() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF305070u);
  return s;
}

// The same quad through SDL's software renderer.
SDL_Surface* Reference(SDL_Surface* picture, const DisplayVertex (&v)[4], BlendMode blend) {
  SDL_Surface* screen = Screen();
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
  SDL_SetTextureBlendMode(t, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_Vertex sv[6];
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const DisplayVertex& d = v[order[i]];
    sv[i].position = {d.x, d.y};
    sv[i].color = {static_cast<Uint8>(d.color.r * 255 + 0.5f), static_cast<Uint8>(d.color.g * 255 + 0.5f),
                   static_cast<Uint8>(d.color.b * 255 + 0.5f), static_cast<Uint8>(d.color.a * 255 + 0.5f)};
    sv[i].tex_coord = {d.u, d.v};
  }
  SDL_RenderGeometry(r, t, sv, 6, nullptr, 0);
  SDL_RenderFlush(r);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  return screen;
}

Uint32 At(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

// Pixels whose colour differs by more than `tolerance` in a channel.
int Differing(SDL_Surface* a, SDL_Surface* b, int tolerance) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Uint32 p = At(a, x, y), q = At(b, x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > tolerance) {
          ++n;
          break;
        }
    }
  return n;
}

int Changed(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += At(s, x, y) != 0xFF305070u;
  return n;
}

TEST(SoftwareQuad, LooksAsSdlDrawsTheSameTriangles) {
  SDL_Surface* picture = Picture();
  const Quad cases[] = {
      {0.21f, 2.f, 100, 75, false, Color(1, 1, 1, 1), BlendMode::Alpha},       // turned, larger
      {-0.6f, 1.3f, 90, 70, true, Color(1, 1, 1, 1), BlendMode::Alpha},        // turned the other way, mirrored
      {0.4f, 1.5f, 100, 80, false, Color(0.2f, 1, 0.5f, 0.6f), BlendMode::Alpha},  // tinted and faded
      {1.1f, 1.8f, 110, 70, false, Color(1, 1, 1, 0.8f), BlendMode::Additive},     // added light
      {0.3f, 3.f, 20, 20, false, Color(1, 1, 1, 1), BlendMode::Alpha},          // mostly off the screen
      {-0.25f, 2.2f, 100, 75, false, Color(1, 0.9f, 0.2f, 1), BlendMode::Alpha, Color(0.9f, 0.3f, 0.6f, 0.7f)},  // a gradient
  };
  for (const Quad& q : cases) {
    DisplayVertex v[4];
    Corners(q, v);
    SDL_Surface* mine = Screen();
    SDL_Rect drawn;
    ASSERT_TRUE(DrawSoftwareQuad(mine, SDL_Rect{0, 0, kW, kH}, picture, v, q.blend, drawn));
    SDL_Surface* theirs = Reference(picture, v, q.blend);
    const int covered = Changed(theirs);
    EXPECT_GT(covered, 500) << "angle " << q.angle;
    // Only the rim may differ, where the two fillers round a pixel's centre differently.
    EXPECT_LT(Differing(mine, theirs, 12), covered / 12) << "angle " << q.angle << ", covered " << covered;
    EXPECT_GT(drawn.w, 0);
    SDL_FreeSurface(mine);
    SDL_FreeSurface(theirs);
  }
  SDL_FreeSurface(picture);
}

TEST(SoftwareQuad, ClearPartsLeaveTheScreenAndNothingOutsideTheClipChanges) {
  SDL_Surface* picture = Picture();
  DisplayVertex v[4];
  Corners({0.f, 2.f, 100, 75, false, Color(1, 1, 1, 1), BlendMode::Alpha}, v);  // upright: x 36..164
  SDL_Surface* screen = Screen();
  SDL_Rect drawn;
  ASSERT_TRUE(DrawSoftwareQuad(screen, SDL_Rect{0, 0, 120, kH}, picture, v, BlendMode::Alpha, drawn));
  EXPECT_EQ(At(screen, 60, 75), 0xFFE63946u) << "the red half, drawn as it is";
  EXPECT_EQ(At(screen, 36 + 64, 75), 0xFF305070u) << "the clear column lets the screen through";
  EXPECT_EQ(At(screen, 140, 75), 0xFF305070u) << "right of the clip nothing is drawn";
  EXPECT_LE(drawn.x + drawn.w, 120);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(picture);
}

TEST(SoftwareQuad, RefusesWhatIsNotOnePictureTurnedAsAWhole) {
  SDL_Surface* picture = Picture();
  SDL_Surface* screen = Screen();
  SDL_Rect drawn;
  DisplayVertex v[4];
  Corners({0.3f, 2.f, 100, 75, false, Color(1, 1, 1, 1), BlendMode::Alpha}, v);
  DisplayVertex bent[4] = {v[0], v[1], v[2], v[3]};
  bent[2].x += 10;  // a trapezium on screen
  EXPECT_FALSE(DrawSoftwareQuad(screen, SDL_Rect{0, 0, kW, kH}, picture, bent, BlendMode::Alpha, drawn));
  DisplayVertex shaded[4] = {v[0], v[1], v[2], v[3]};
  shaded[1].color = Color(1, 0, 0, 1);  // colours that change across it
  EXPECT_FALSE(DrawSoftwareQuad(screen, SDL_Rect{0, 0, kW, kH}, picture, shaded, BlendMode::Alpha, drawn));
  DisplayVertex cut[4] = {v[0], v[1], v[2], v[3]};
  cut[2].u = 0.5f;  // texture coordinates that do not follow the sides
  EXPECT_FALSE(DrawSoftwareQuad(screen, SDL_Rect{0, 0, kW, kH}, picture, cut, BlendMode::Alpha, drawn));
  EXPECT_EQ(Changed(screen), 0);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(picture);
}

// A part of a picture stretched over a rectangle, as it is and turned round, takes the texels
// SDL's own stretched copies take: the two pictures are the same.
TEST(SoftwareQuad, StretchedPartsTakeTheTexelsSdlTakes) {
  SDL_Surface* picture = Picture();
  struct Case {
    SDL_Rect src, dst;
    SDL_RendererFlip flip;
    Color colour;
  };
  const Case cases[] = {
      {{0, 0, 64, 32}, {10, 20, 150, 77}, SDL_FLIP_NONE, Color(1, 1, 1, 1)},         // the whole, larger
      {{5, 3, 40, 20}, {30, 40, 27, 13}, SDL_FLIP_HORIZONTAL, Color(1, 1, 1, 0.7f)},  // a part, smaller, mirrored
      {{20, 0, 44, 32}, {0, 0, 199, 149}, SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL),
       Color(0.3f, 0.9f, 1, 1)},  // tinted, turned both ways
  };
  for (const Case& k : cases) {
    SDL_Surface* mine = Screen();
    ASSERT_TRUE(DrawSoftwareStretch(mine, picture, k.src, k.flip & SDL_FLIP_HORIZONTAL, k.flip & SDL_FLIP_VERTICAL,
                                    k.dst, k.colour, BlendMode::Alpha));
    SDL_Surface* theirs = Screen();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(t, static_cast<Uint8>(k.colour.r * 255 + 0.5f), static_cast<Uint8>(k.colour.g * 255 + 0.5f),
                           static_cast<Uint8>(k.colour.b * 255 + 0.5f));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(k.colour.a * 255 + 0.5f));
    SDL_RenderCopyEx(r, t, &k.src, &k.dst, 0, nullptr, k.flip);
    SDL_RenderFlush(r);
    EXPECT_GT(Changed(theirs), 300);
    EXPECT_LE(Differing(mine, theirs, 6), 0) << "dst " << k.dst.w << "x" << k.dst.h << " flip " << k.flip;
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(mine);
    SDL_FreeSurface(theirs);
  }
  SDL_Surface* screen = Screen();
  EXPECT_FALSE(DrawSoftwareStretch(screen, picture, SDL_Rect{40, 0, 30, 32}, false, false, SDL_Rect{0, 0, 50, 50},
                                   Color(1, 1, 1, 1), BlendMode::Alpha))
      << "a part reaching past the picture";
  EXPECT_EQ(Changed(screen), 0);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(picture);
}

// Many quads in one call (a particle effect's) through the off-screen backend: each shows, the
// one that is not a picture turned as a whole (a trapezium) through the renderer in its turn.
// A frame drawn again only where it changed draws each picture cut to a few rectangles: drawn
// tile by tile, a turned picture (with a gradient, partly off the screen) and a stretched one
// (mirrored, faded) come out pixel for pixel as drawn whole.
TEST(SoftwareQuad, DrawnTileByTileEveryPixelIsAsDrawnWhole) {
  SDL_Surface* picture = Picture();
  DisplayVertex turned[4];
  Corners({-0.35f, 2.4f, 30, 80, false, Color(1, 0.9f, 0.2f, 1), BlendMode::Alpha, Color(0.4f, 0.3f, 0.9f, 0.6f)},
          turned);
  const SDL_Rect stretchedFrom{3, 2, 58, 27}, stretchedTo{70, 15, 111, 93};
  auto draw = [&](SDL_Surface* screen, const SDL_Rect* part) {
    SDL_Rect drawn;
    ASSERT_TRUE(DrawSoftwareQuad(screen, SDL_Rect{0, 0, kW, kH}, picture, turned, BlendMode::Alpha, drawn, part));
    ASSERT_TRUE(DrawSoftwareStretch(screen, picture, stretchedFrom, true, false, stretchedTo, Color(1, 1, 1, 0.75f),
                                    BlendMode::Alpha, part));
  };
  SDL_Surface* whole = Screen();
  draw(whole, nullptr);
  SDL_Surface* tiled = Screen();
  for (int y = 0; y < kH; y += 23)
    for (int x = 0; x < kW; x += 37) {
      const SDL_Rect tile{x, y, 37, 23};
      draw(tiled, &tile);
    }
  EXPECT_GT(Changed(whole), 3000);
  EXPECT_EQ(Differing(whole, tiled, 0), 0);
  SDL_FreeSurface(whole);
  SDL_FreeSurface(tiled);
  SDL_FreeSurface(picture);
}

TEST(SoftwareQuad, EveryQuadOfACallIsDrawnWhicheverWayItGoes) {
  auto backend = SdlOffscreenBackend::Create(kW, kH);
  ASSERT_TRUE(backend);
  TexturePtr green = Texture::Solid(8, 8, Color(0, 1, 0, 1));
  std::vector<DisplayVertex> v;
  std::vector<int> ix;
  auto quad = [&](float cx, float cy, float bend) {
    const int base = static_cast<int>(v.size());
    const float a = 0.5f, c = std::cos(a) * 12, s = std::sin(a) * 12;
    v.push_back({cx - c + s, cy - s - c, Color(1, 1, 1, 1), 0, 0});
    v.push_back({cx + c + s, cy + s - c, Color(1, 1, 1, 1), 1, 0});
    v.push_back({cx + c - s + bend, cy + s + c, Color(1, 1, 1, 1), 1, 1});
    v.push_back({cx - c - s, cy - s + c, Color(1, 1, 1, 1), 0, 1});
    for (int k : {0, 1, 2, 0, 2, 3}) ix.push_back(base + k);
  };
  quad(40, 75, 0);
  quad(100, 75, 9);
  quad(160, 75, 0);
  DrawCall call;
  call.texture = green;
  call.vertices = v;
  call.indices = ix;
  backend->BeginFrame(Color(0.1f, 0.1f, 0.3f));
  backend->Draw(call);
  backend->EndFrame();
  for (int x : {40, 100, 160}) {
    const Color c = backend->PixelAt(x, 75);
    EXPECT_GT(c.g, 0.9f) << "quad at " << x;
    EXPECT_LT(c.r, 0.1f) << "quad at " << x;
  }
  EXPECT_LT(backend->PixelAt(70, 75).g, 0.2f) << "between the quads the screen shows";
  EXPECT_EQ(backend->triangleCallsLastFrame(), 1);
}

}  // namespace
