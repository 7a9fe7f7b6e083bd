// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench/frame_pacing.sh: a bare SDL program that presents frames in a window at
// the game's rate, paced the way the game's loop paces them (a frame, then a sleep to 1/60 s
// after the frame's start), with SDL's software renderer drawing into the window as the game
// does where there is no graphics card. Each frame clears the window and draws a bar that moves,
// so every frame is a new picture. It writes the same lines as the game's --frame-times.
// Usage: bench_pacing_yardstick WIDTH HEIGHT SECONDS OUT.csv
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT SECONDS OUT.csv\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  std::FILE* out = std::fopen(argv[4], "w");
  if (w <= 0 || h <= 0 || seconds <= 0 || !out) {
    std::fprintf(stderr, "%s: bad size or length, or cannot write %s\n", argv[0], argv[4]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("yardstick", 0, 0, w, h, 0);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::fputs("frame,work_ms,interval_ms\n", out);
  const auto budget = std::chrono::microseconds(16667);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Clock::time_point previous{};
  bool running = true;
  for (long long frame = 0; running && Clock::now() < end; ++frame) {
    const auto start = Clock::now();
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) running = false;
    SDL_SetRenderDrawColor(r, 189, 230, 255, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 140, 60, 255);
    const SDL_Rect bar{static_cast<int>(frame * 8 % w), h / 3, w / 10, h / 3};
    SDL_RenderFillRect(r, &bar);
    SDL_RenderPresent(r);
    const auto done = Clock::now();
    if (frame == 0)
      std::fprintf(out, "%lld,%.3f,\n", frame, ms(done - start));
    else
      std::fprintf(out, "%lld,%.3f,%.3f\n", frame, ms(done - start), ms(start - previous));
    previous = start;
    std::this_thread::sleep_until(start + budget);
  }
  std::fclose(out);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
