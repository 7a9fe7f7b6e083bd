// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of bench/first_frame.sh: a bare SDL program that draws one frame of the given
// size off screen (a software surface, as `kelvora --headless --screenshot` does), saves it and
// exits. Usage: bench_bare_window WIDTH HEIGHT OUT.bmp
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.bmp\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 189, 230, 255, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  const int ok = SDL_SaveBMP(s, argv[3]);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return ok == 0 ? 0 : 1;
}
