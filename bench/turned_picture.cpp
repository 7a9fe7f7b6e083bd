// SPDX-License-Identifier: GPL-3.0-or-later
// A large picture turned by 12 degrees (the size of a level's "Well done!" text, drawn nine times
// a frame with its outline) drawn into a 1280x720 software surface:
//   - quad: through the off-screen backend, as the game draws it;
//   - triangles: the same two triangles through SDL's software renderer (SDL_RenderGeometry);
//   - yardstick: the same picture upright with plain SDL_BlitSurface (the practical floor).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/base/Log.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/Texture.h"

using namespace kelvora::platform;

namespace {

constexpr int kW = 1280, kH = 720, kPicW = 918, kPicH = 215;

// A rounded bar with soft edges and clear corners, like a line of text with its outline.
TexturePtr MakePicture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPicW, kPicH, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const float dx = std::max(0.f, std::fabs(x - kPicW / 2.f) - (kPicW - kPicH) / 2.f), dy = y - kPicH / 2.f;
      const float d = std::sqrt(dx * dx + dy * dy) - kPicH / 2.f + 4;
      const auto a = static_cast<Uint8>(std::clamp(128.f - d * 32.f, 0.f, 255.f));
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = 240, p[1] = 90, p[2] = 150, p[3] = a;
    }
  return Texture::FromSurface(s);
}

void Corners(DisplayVertex (&v)[4]) {
  const float a = 12.f * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a);
  const float hx = kPicW * 0.45f, hy = kPicH * 0.45f, cx = kW / 2.f, cy = kH / 2.f;
  const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].x = cx + xs[i] * c - ys[i] * s;
    v[i].y = cy + xs[i] * s + ys[i] * c;
    v[i].u = us[i];
    v[i].v = vs[i];
    v[i].color = Color(1, 1, 1, 1);
  }
}

void BM_TurnedQuad(benchmark::State& state) {
  Log::SetPrinting(false);
  auto backend = SdlOffscreenBackend::Create(kW, kH);
  TexturePtr picture = MakePicture();
  DisplayVertex v[4];
  Corners(v);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawCall call;
  call.texture = picture;
  call.vertices = v;
  call.indices = indices;
  for (auto _ : state) {
    backend->BeginFrame(Color(0.2f, 0.3f, 0.5f));
    backend->Draw(call);
    backend->EndFrame();
  }
}

void BM_TurnedTriangles(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  TexturePtr picture = MakePicture();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture->surface());
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  DisplayVertex v[4];
  Corners(v);
  SDL_Vertex sv[6];
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i)
    sv[i] = {{v[order[i]].x, v[order[i]].y}, {255, 255, 255, 255}, {v[order[i]].u, v[order[i]].v}};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 50, 75, 128, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, texture, sv, 6, nullptr, 0);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

void BM_Yardstick_UprightBlit(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  TexturePtr picture = MakePicture();
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(picture->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_Rect to{(kW - kPicW) / 2, (kH - kPicH) / 2, kPicW, kPicH};
  for (auto _ : state) {
    SDL_FillRect(target, nullptr, 0xff324b80u);
    SDL_Rect d = to;
    SDL_BlitSurface(copy, nullptr, target, &d);
  }
  SDL_FreeSurface(copy);
  SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BM_TurnedQuad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedTriangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Yardstick_UprightBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
