// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench/screen_cpu.sh: a bare SDL window of the given size, drawn by SDL's
// software renderer, presenting the same still picture 60 times a second until it is killed
// (what a screen redrawn and shown whole every frame costs at the least).
// Usage: bench_bare_present WIDTH HEIGHT
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) return 1;
  for (bool quit = false; !quit;) {
    const Uint64 start = SDL_GetTicks64();
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    SDL_SetRenderDrawColor(r, 189, 230, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const Uint64 spent = SDL_GetTicks64() - start;
    if (spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
