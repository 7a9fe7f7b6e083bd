// SPDX-License-Identifier: GPL-3.0-or-later
// icon-render SVG OUT_DIR SIZE...: rasterizes one SVG picture into OUT_DIR/SIZExSIZE.png for each
// SIZE, the way the game draws its pictures (SDL2_image), for the desktop's icon theme.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Reads the whole SVG into memory once, then renders it afresh for each size and writes a PNG,
// stopping at the first failure. Status 2 means a bad argument and 1 a failed read, render or
// write. Sizes are checked one by one, so with 64 and then 4 the 64 picture is already written
// when 4 is refused.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icon-render SVG OUT_DIR SIZE...\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "icon-render: cannot read %s\n", argv[1]);
    return 1;
  }
  std::filesystem::create_directories(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi gives 0 for text that is not a number, so such text is refused here too.
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "icon-render: size %s is not 8 to 1024\n", argv[i]);
      return 2;
    }
    // The stream points into svg without copying it, and each size opens a new one that starts at
    // the beginning.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!surface) {
      std::fprintf(stderr, "icon-render: %s is not a picture: %s\n", argv[1], IMG_GetError());
      return 1;
    }
    const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    const int saved = IMG_SavePNG(surface, out.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) {
      std::fprintf(stderr, "icon-render: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
